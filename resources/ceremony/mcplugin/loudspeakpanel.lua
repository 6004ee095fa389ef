-- The loudspeaker strip is the native one; the script side has nothing to add.
function createLoudSpeakPanel(cityWidget) end
