#pragma once
// The decoded options of one layout node: one member per option key the
// factory reads, in the order they are read, each holding the reader's
// default until the key is read. Strings start empty; a node whose
// "options" object is present gets "default" for each string key it lacks.
// Plain data, copied freely; main thread only, as the whole layout code.

#include <string>

#include "ccClamp.h"

// A number from a layout file as an int: truncated toward zero, and a value
// past the int range cut to it rather than converted out of range.
inline int layoutTruncate(double value) { return cocos2d::ccTruncateToInt(value); }

// An image object of the GUI editor: {"path", "plistFile", "resourceType"}.
// resourceType 0 names an image file, 1 a sprite frame of a sheet the
// layout lists under "textures".
struct XNodeImage {
    std::string path;
    std::string plistFile;
    int resourceType = 0;
};

struct XNodeOptions {
    // Every kind.
    int tag = 0;
    int actiontag = 0;
    bool touchAble = false;
    std::string name;
    float x = 0.5f;
    float y = 0.5f;
    float scaleX = 0.5f;
    float scaleY = 0.5f;
    float rotation = 0.5f;
    bool visible = false;
    int ZOrder = 0;
    // The colour group.
    float opacity = 0.f;   // read as an integer
    int colorR = 255;
    int colorG = 255;
    int colorB = 255;
    float anchorPointX = 0.5f;
    float anchorPointY = 0.5f;
    bool flipX = false;
    bool flipY = false;
    // Buttons and the image view; the slider reads the same key for its bar.
    bool scale9Enable = false;
    XNodeImage normalData;
    XNodeImage pressedData;
    XNodeImage disabledData;
    float capInsetsX = 0.5f;
    float capInsetsY = 0.5f;
    float capInsetsWidth = 0.5f;
    float capInsetsHeight = 0.5f;
    float scale9Width = 0.5f;
    float scale9Height = 0.5f;
    // Check box.
    XNodeImage backGroundBoxData;
    XNodeImage backGroundBoxSelectedData;
    XNodeImage backGroundBoxDisabledData;
    XNodeImage frontCrossData;
    XNodeImage frontCrossDisabledData;
    // Image view.
    XNodeImage fileNameData;
    // Text kinds.
    bool touchSacleEnable = false;
    std::string text;
    int fontSize = 0;   // read as a float, truncated
    std::string fontName;
    // Char-map label.
    XNodeImage charMapFileData;
    std::string stringValue;
    float itemWidth = 0.5f;
    float itemHeight = 0.5f;
    std::string startCharMap;
    bool clipAble = false;   // read, not applied
    // Panel kinds.
    bool backGroundScale9Enable = false;
    int bgColorR = 0;
    int bgColorG = 0;
    int bgColorB = 0;
    int bgStartColorR = 0;
    int bgStartColorG = 0;
    int bgStartColorB = 0;
    int bgEndColorR = 0;
    int bgEndColorG = 0;
    int bgEndColorB = 0;
    float vectorX = 0.5f;
    float vectorY = 0.5f;
    float bgColorOpacity = 0.f;   // read as an integer
    int colorType = 0;
    // Panel kinds and the text field.
    float width = 0.5f;
    float height = 0.5f;
    XNodeImage backGroundImageData;
    // Text area.
    float areaWidth = 0.5f;
    float areaHeight = 0.5f;
    bool hAlignment = false;
    bool hasHAlignment = false;
    bool vAlignment = false;
    bool hasVAlignment = false;
    // Text field.
    std::string placeHolder;
    bool passwordEnable = false;   // read, not applied
    // Loading bar.
    XNodeImage textureData;
    int direction = 0;
    // Slider.
    int percent = 0;   // read as a float, truncated
    XNodeImage ballNormalData;
    XNodeImage ballPressedData;
    XNodeImage ballDisabledData;
    XNodeImage barFileNameData;
};
