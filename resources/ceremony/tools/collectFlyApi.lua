-- The collect animation after a harvest: the sample content draws no
-- flight; it brings the currencies frame up to date with what came in.
function playCollectFlyAni(frameWidget, kind, x, y)
    if type(updateState_CurrencyFrame) == 'function' then
        updateState_CurrencyFrame('_mainCityPlugin1', false, false, false, true)
    end
end
