# The server list's blocking GETs and the day check's requests run on worker threads.
client_test_labels(threads)
