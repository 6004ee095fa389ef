/*
 * Lists every option key once through an X-macro that yields the LayoutOptionKey enum here and the
 * member-name table in XNode.cpp, so a key's enum value is its index in that table.
 * decodeLayoutOptions is a template over the reader. It calls scalar or image once per key in list
 * order, converts each scalar with a layoutScalar helper and a per-key default, and writes the
 * result into the matching XNodeOptions member. Both readers therefore share defaults and
 * conversions and differ only in how they find a member.
 */
#pragma once
// The option keys the factory reads and the one decoding of an options
// object into XNodeOptions, shared by the two readers of parsed layouts (a
// jsoncpp tree, the layout file reader's document). Included by the layout
// code only.
//
// A reader R answers, for a key k of the list:
//   LayoutScalar scalar(LayoutOptionKey k) const;   // the member k
//   XNodeImage image(LayoutOptionKey k) const;      // the image object k
// Every key is read, present or not; a missing key, or one of a type that
// does not convert, keeps the reader's default.

#include <cstddef>

#include "layout/LayoutValue.h"
#include "layout/XNodeOptions.h"

// The order here sets the enum values and the name-table positions. Names are matched byte for
// byte against the file's member names. A new key needs an entry here, a member in XNodeOptions
// and a line in decodeLayoutOptions.
#define LAYOUT_OPTION_KEYS(X)                                                                                         \
    X(tag) X(actiontag) X(touchAble) X(name) X(x) X(y) X(scaleX) X(scaleY) X(rotation) X(visible) X(ZOrder)           \
    X(opacity) X(colorR) X(colorG) X(colorB) X(anchorPointX) X(anchorPointY) X(flipX) X(flipY) X(scale9Enable)        \
    X(normalData) X(pressedData) X(disabledData) X(capInsetsX) X(capInsetsY) X(capInsetsWidth) X(capInsetsHeight)    \
    X(scale9Width) X(scale9Height) X(backGroundBoxData) X(backGroundBoxSelectedData) X(backGroundBoxDisabledData)    \
    X(frontCrossData) X(frontCrossDisabledData) X(fileNameData) X(touchSacleEnable) X(text) X(fontSize) X(fontName)  \
    X(charMapFileData) X(stringValue) X(itemWidth) X(itemHeight) X(startCharMap) X(clipAble)                         \
    X(backGroundScale9Enable) X(bgColorR) X(bgColorG) X(bgColorB) X(bgStartColorR) X(bgStartColorG)                  \
    X(bgStartColorB) X(bgEndColorR) X(bgEndColorG) X(bgEndColorB) X(vectorX) X(vectorY) X(bgColorOpacity)           \
    X(colorType) X(width) X(height) X(backGroundImageData) X(areaWidth) X(areaHeight) X(hAlignment) X(vAlignment)    \
    X(placeHolder) X(passwordEnable) X(textureData) X(direction) X(percent) X(ballNormalData) X(ballPressedData)     \
    X(ballDisabledData) X(barFileNameData)

// kLayoutOptionKeyCount follows the last key, so it equals the number of keys and sizes the name
// table.
enum LayoutOptionKey {
#define LAYOUT_OPTION_ENUM(key) kOption_##key,
    LAYOUT_OPTION_KEYS(LAYOUT_OPTION_ENUM)
#undef LAYOUT_OPTION_ENUM
    kLayoutOptionKeyCount
};

// The key of a member name (length bytes), or -1 when the factory does not
// read it.
int layoutOptionKeyOf(const char* name, size_t length);

template <class Reader>
void decodeLayoutOptions(const Reader& r, XNodeOptions& o) {
    // The lambdas query the reader afresh on each call, so each key costs one lookup whether or
    // not the object has that member.
    auto integer = [&r](LayoutOptionKey k, int def) { return layoutScalarInt(r.scalar(k), def); };
    auto real = [&r](LayoutOptionKey k, float def) { return layoutScalarFloat(r.scalar(k), def); };
    // layoutScalarBool writes through its pointer only when the value converts, so otherwise def
    // keeps the default. Its result is ignored here.
    auto boolean = [&r](LayoutOptionKey k, bool def) {
        layoutScalarBool(r.scalar(k), &def);
        return def;
    };
    auto text = [&r](LayoutOptionKey k, const char* def) { return layoutScalarString(r.scalar(k), def); };
    o.tag = integer(kOption_tag, 0);
    o.actiontag = integer(kOption_actiontag, 0);
    o.touchAble = boolean(kOption_touchAble, false);
    // A string key that is missing reads as "default", not as empty.
    o.name = text(kOption_name, "default");
    o.x = real(kOption_x, 0.5f);
    o.y = real(kOption_y, 0.5f);
    o.scaleX = real(kOption_scaleX, 0.5f);
    o.scaleY = real(kOption_scaleY, 0.5f);
    o.rotation = real(kOption_rotation, 0.5f);
    o.visible = boolean(kOption_visible, false);
    o.ZOrder = integer(kOption_ZOrder, 0);
    // Opacity is converted as an integer, then widened to float; bgColorOpacity below is read the
    // same way.
    o.opacity = (float)integer(kOption_opacity, 0);
    // Colour channels default to 255, while the background colour channels below default to 0.
    o.colorR = integer(kOption_colorR, 255);
    o.colorG = integer(kOption_colorG, 255);
    o.colorB = integer(kOption_colorB, 255);
    o.anchorPointX = real(kOption_anchorPointX, 0.5f);
    o.anchorPointY = real(kOption_anchorPointY, 0.5f);
    o.flipX = boolean(kOption_flipX, false);
    o.flipY = boolean(kOption_flipY, false);
    o.scale9Enable = boolean(kOption_scale9Enable, false);
    // Image keys take no default argument; the reader decides what a missing image object gives.
    o.normalData = r.image(kOption_normalData);
    o.pressedData = r.image(kOption_pressedData);
    o.disabledData = r.image(kOption_disabledData);
    o.capInsetsX = real(kOption_capInsetsX, 0.5f);
    o.capInsetsY = real(kOption_capInsetsY, 0.5f);
    o.capInsetsWidth = real(kOption_capInsetsWidth, 0.5f);
    o.capInsetsHeight = real(kOption_capInsetsHeight, 0.5f);
    o.scale9Width = real(kOption_scale9Width, 0.5f);
    o.scale9Height = real(kOption_scale9Height, 0.5f);
    o.backGroundBoxData = r.image(kOption_backGroundBoxData);
    o.backGroundBoxSelectedData = r.image(kOption_backGroundBoxSelectedData);
    o.backGroundBoxDisabledData = r.image(kOption_backGroundBoxDisabledData);
    o.frontCrossData = r.image(kOption_frontCrossData);
    o.frontCrossDisabledData = r.image(kOption_frontCrossDisabledData);
    o.fileNameData = r.image(kOption_fileNameData);
    o.touchSacleEnable = boolean(kOption_touchSacleEnable, false);
    o.text = text(kOption_text, "default");
    // The font size is converted as a float, then cut toward zero by layoutTruncate, e.g. 20.9
    // gives 20 and -3.9 gives -3. The percent below is read the same way.
    o.fontSize = layoutTruncate(real(kOption_fontSize, 0.f));
    o.fontName = text(kOption_fontName, "default");
    o.charMapFileData = r.image(kOption_charMapFileData);
    o.stringValue = text(kOption_stringValue, "default");
    o.itemWidth = real(kOption_itemWidth, 0.5f);
    o.itemHeight = real(kOption_itemHeight, 0.5f);
    o.startCharMap = text(kOption_startCharMap, "default");
    o.clipAble = boolean(kOption_clipAble, false);
    o.backGroundScale9Enable = boolean(kOption_backGroundScale9Enable, false);
    o.bgColorR = integer(kOption_bgColorR, 0);
    o.bgColorG = integer(kOption_bgColorG, 0);
    o.bgColorB = integer(kOption_bgColorB, 0);
    o.bgStartColorR = integer(kOption_bgStartColorR, 0);
    o.bgStartColorG = integer(kOption_bgStartColorG, 0);
    o.bgStartColorB = integer(kOption_bgStartColorB, 0);
    o.bgEndColorR = integer(kOption_bgEndColorR, 0);
    o.bgEndColorG = integer(kOption_bgEndColorG, 0);
    o.bgEndColorB = integer(kOption_bgEndColorB, 0);
    o.vectorX = real(kOption_vectorX, 0.5f);
    o.vectorY = real(kOption_vectorY, 0.5f);
    o.bgColorOpacity = (float)integer(kOption_bgColorOpacity, 0);
    o.colorType = integer(kOption_colorType, 0);
    o.width = real(kOption_width, 0.5f);
    o.height = real(kOption_height, 0.5f);
    o.backGroundImageData = r.image(kOption_backGroundImageData);
    o.areaWidth = real(kOption_areaWidth, 0.5f);
    o.areaHeight = real(kOption_areaHeight, 0.5f);
    // Alignments take no default. hAlignment keeps its prior value when the key is missing or does
    // not convert, and hasHAlignment records whether it converted, so a setup can tell which
    // alignments the file holds.
    o.hasHAlignment = layoutScalarBool(r.scalar(kOption_hAlignment), &o.hAlignment);
    o.hasVAlignment = layoutScalarBool(r.scalar(kOption_vAlignment), &o.vAlignment);
    o.placeHolder = text(kOption_placeHolder, "default");
    o.passwordEnable = boolean(kOption_passwordEnable, false);
    o.textureData = r.image(kOption_textureData);
    o.direction = integer(kOption_direction, 0);
    o.percent = layoutTruncate(real(kOption_percent, 0.f));
    o.ballNormalData = r.image(kOption_ballNormalData);
    o.ballPressedData = r.image(kOption_ballPressedData);
    o.ballDisabledData = r.image(kOption_ballDisabledData);
    // The slider's bar reads "scale9Enable" again (read above).
    o.barFileNameData = r.image(kOption_barFileNameData);
}
