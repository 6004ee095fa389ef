-- Run as a file when the program goes to the background or ends: the sample
-- content schedules no local notifications, it only says it was asked.
print('[ceremony] notifications: nothing to schedule')
