-- Battle talk: the sample content has none (an empty text is no lines).
function getBattleTalkOneRideData(round) return '' end
function getBattleTalkProtectData(round) return '' end
