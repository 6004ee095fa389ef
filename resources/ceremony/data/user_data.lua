-- The player's progress through the scripted battles: all done, so no
-- battle talk is shown.
function getUserDataOneRideAPI()
    return '{"progress":1}'
end

function isUserDataProtectFirstAPI()
    return 0
end
