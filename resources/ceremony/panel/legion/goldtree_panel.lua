-- The legion's gold tree is not part of the sample content yet.
local common = require('ceremony/common')

function openGoldTreePanel()
    common.notice('The gold tree is not part of the sample content yet.')
end
