// The engine's umbrella header, as the game code includes it.
#pragma once

#include "ccMacros.h"
#include "CCObject.h"
#include "CCAutoreleasePool.h"
#include "CCArray.h"
#include "CCDictionary.h"
#include "CCString.h"
#include "CCSet.h"
#include "CCGeometry.h"
#include "CCPointExtension.h"
#include "CCAffineTransform.h"
#include "ccTypes.h"
#include "CCLog.h"
#include "CCScriptSupport.h"
#include "CCFileUtils.h"
#include "CCUserDefault.h"
