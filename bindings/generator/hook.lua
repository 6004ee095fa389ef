-- Settings for the tolua++ generator, loaded with -L before it parses the
-- packages. Plain table assignments only: this generator build rewrites
-- every "...)" in the file it loads, so a vararg function would not survive.
-- What the tables cannot say is done by finish.cmake after generation.

-- A Lua function argument: not nil, a function, and converted into a fresh
-- handler id (finish.cmake drops the pointer cast the generator puts around
-- the conversion of a value-type parameter).
_is_functions['LUA_FUNCTION'] = 'toluafix_isfunction'
_to_functions['LUA_FUNCTION'] = 'toluafix_ref_function'

-- Engine objects are pushed with the object tracking (object id and Lua-id
-- slot), so the script's userdata is cleared when the object dies. Game
-- classes are not listed: their results are plain typed userdata, even
-- where the native class derives from an engine class. finish.cmake hands
-- these pushes the typed pointer.
_push_functions['CCObject'] = 'bindings_push_tracked'
_push_functions['CCArray'] = 'bindings_push_tracked'
_push_functions['CCInteger'] = 'bindings_push_tracked'
_push_functions['CCNode'] = 'bindings_push_tracked'
_push_functions['CCNodeRGBA'] = 'bindings_push_tracked'
_push_functions['CCScene'] = 'bindings_push_tracked'
_push_functions['CCLayer'] = 'bindings_push_tracked'
_push_functions['CCLayerRGBA'] = 'bindings_push_tracked'
_push_functions['CCLayerColor'] = 'bindings_push_tracked'
_push_functions['CCSprite'] = 'bindings_push_tracked'
_push_functions['CCAction'] = 'bindings_push_tracked'
_push_functions['CCFiniteTimeAction'] = 'bindings_push_tracked'
_push_functions['CCActionInterval'] = 'bindings_push_tracked'
_push_functions['CCActionInstant'] = 'bindings_push_tracked'
_push_functions['CCSequence'] = 'bindings_push_tracked'
_push_functions['CCSpawn'] = 'bindings_push_tracked'
_push_functions['CCRepeat'] = 'bindings_push_tracked'
_push_functions['CCRepeatForever'] = 'bindings_push_tracked'
_push_functions['CCMoveBy'] = 'bindings_push_tracked'
_push_functions['CCMoveTo'] = 'bindings_push_tracked'
_push_functions['CCScaleTo'] = 'bindings_push_tracked'
_push_functions['CCScaleBy'] = 'bindings_push_tracked'
_push_functions['CCRotateTo'] = 'bindings_push_tracked'
_push_functions['CCRotateBy'] = 'bindings_push_tracked'
_push_functions['CCFadeIn'] = 'bindings_push_tracked'
_push_functions['CCFadeOut'] = 'bindings_push_tracked'
_push_functions['CCFadeTo'] = 'bindings_push_tracked'
_push_functions['CCDelayTime'] = 'bindings_push_tracked'
_push_functions['CCShow'] = 'bindings_push_tracked'
_push_functions['CCHide'] = 'bindings_push_tracked'
_push_functions['CCRemoveSelf'] = 'bindings_push_tracked'
_push_functions['CCCallFunc'] = 'bindings_push_tracked'
_push_functions['CCCallFuncN'] = 'bindings_push_tracked'
_push_functions['CCActionEase'] = 'bindings_push_tracked'
_push_functions['CCEaseRateAction'] = 'bindings_push_tracked'
_push_functions['CCEaseIn'] = 'bindings_push_tracked'
_push_functions['CCEaseOut'] = 'bindings_push_tracked'
_push_functions['CCEaseInOut'] = 'bindings_push_tracked'
_push_functions['CCEaseSineIn'] = 'bindings_push_tracked'
_push_functions['CCEaseSineOut'] = 'bindings_push_tracked'
_push_functions['CCEaseSineInOut'] = 'bindings_push_tracked'
_push_functions['CCEaseBackIn'] = 'bindings_push_tracked'
_push_functions['CCEaseBackOut'] = 'bindings_push_tracked'
_push_functions['CCEaseExponentialIn'] = 'bindings_push_tracked'
_push_functions['CCEaseExponentialOut'] = 'bindings_push_tracked'
_push_functions['CCActionManager'] = 'bindings_push_tracked'
_push_functions['CCScheduler'] = 'bindings_push_tracked'
_push_functions['CCDirector'] = 'bindings_push_tracked'
_push_functions['CCTouchDispatcher'] = 'bindings_push_tracked'
_push_functions['CCControl'] = 'bindings_push_tracked'
_push_functions['CCControlButton'] = 'bindings_push_tracked'
_push_functions['CCEditBox'] = 'bindings_push_tracked'
