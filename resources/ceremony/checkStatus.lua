-- Badge checks of the city. The sample content shows no badges of its own,
-- so every check finds nothing to mark.
for _, name in ipairs({ 'checkBag', 'checkHero', 'checkDragonBall', 'checkShopRole', 'checkFood', 'checkGold',
                        'checkRongLian', 'checkTower', 'checkMine', 'checkRank', 'checkFreeSolicit', 'checkTrain' }) do
    _G[name] = function() end
end
