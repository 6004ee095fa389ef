/*
 * Applies a node's decoded options to the widget built for it, one setup function per widget kind.
 * Each kind first runs setupWidgetByOptions for tag, touch, name, position, scale, rotation,
 * visibility and z-order. It then sets its own pictures, sizes and text, and most kinds end with
 * the colour group of opacity, anchor, flips and colour. Every picture name passes through pathOf,
 * which refuses names leaving the resource folders. layoutImageType uses plist frames only when
 * the frame is already cached.
 */
#include "layout/SetupOptions.h"

#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCSpriteFrameCache.h"
#include "widgets/UIButton.h"
#include "widgets/UICheckBox.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILabelAtlas.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UIPanel.h"
#include "widgets/UISlider.h"
#include "widgets/UITextArea.h"
#include "widgets/UITextField.h"

USING_NS_CC;
USING_NS_CC_EXT;

namespace {

// The int-to-GLubyte casts wrap rather than clamp. For example, 300 becomes 44.
ccColor3B colour(int r, int g, int b) { return ccc3((GLubyte)r, (GLubyte)g, (GLubyte)b); }

// Where a picture name becomes a file path: a name that would leave the
// resource folders gives no picture and one log line.
const char* pathOf(const XNodeImage& image) {
    // An empty path passes through unchanged. A refused name is replaced by "", so the widget gets
    // no picture instead of that file.
    if (image.path.empty() || CCFileUtils::isNameInsideFolder(image.path)) return image.path.c_str();
    CCLog("layout: picture \"%s\" refused: it would be read from outside the resource folders", image.path.c_str());
    return "";
}

// A colour type outside the three the clipping layer draws paints no
// background, as the layer does for any other value.
PanelColorType panelColorType(int type) {
    return type == PANEL_COLOR_SOLID || type == PANEL_COLOR_GRADIENT ? (PanelColorType)type : PANEL_COLOR_NONE;
}

CCRect capInsets(const XNodeOptions& o) {
    // The four cap-inset fields become the rectangle's origin and size.
    return CCRect(o.capInsetsX, o.capInsetsY, o.capInsetsWidth, o.capInsetsHeight);
}

// Opacity, anchor point and flips: the colour group without its colour,
// which the text kinds set after their text.
void setupLookByOptions(UIWidget* widget, const XNodeOptions& o) {
    widget->setOpacity(layoutTruncate(o.opacity));
    widget->setAnchorPoint(CCPoint(o.anchorPointX, o.anchorPointY));
    widget->setFlipX(o.flipX);
    widget->setFlipY(o.flipY);
}

}  // namespace

TextureResType layoutImageType(const XNodeImage& image) {
    // A plist picture whose frame is not in the sprite frame cache, for example because its sheet
    // was not loaded, is treated as a local file.
    if (image.resourceType == UI_TEX_TYPE_PLIST && !image.path.empty() &&
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(image.path.c_str())) {
        // The frame must already be cached under exactly image.path for the plist type to be
        // chosen.
        return UI_TEX_TYPE_PLIST;
    }
    return UI_TEX_TYPE_LOCAL;
}

void setupWidgetByOptions(UIWidget* widget, const XNodeOptions& o) {
    widget->setWidgetTag(o.tag);
    widget->setActionTag(o.actiontag);
    widget->setTouchEnable(o.touchAble, false);
    widget->setName(o.name.c_str());
    widget->setPosition(CCPoint(o.x, o.y));
    widget->setScaleX(o.scaleX);
    widget->setScaleY(o.scaleY);
    widget->setRotation(o.rotation);
    widget->setVisible(o.visible);
    widget->setWidgetZOrder(o.ZOrder);
}

void setupColorByOptions(UIWidget* widget, const XNodeOptions& o) {
    setupLookByOptions(widget, o);
    widget->setColor(colour(o.colorR, o.colorG, o.colorB));
}

void setupButtonByOptions(UIButton* button, const XNodeOptions& o) {
    setupWidgetByOptions(button, o);
    // Scale-9 mode is set before the three state textures are given.
    button->setScale9Enable(o.scale9Enable);
    button->setNormalTexture(pathOf(o.normalData), layoutImageType(o.normalData));
    button->setPressedTexture(pathOf(o.pressedData), layoutImageType(o.pressedData));
    button->setDisabledTexture(pathOf(o.disabledData), layoutImageType(o.disabledData));
    if (o.scale9Enable) {
        button->setCapInsets(capInsets(o));
        // A zero in either dimension keeps the button's own size. For example, 120 by 0 leaves the
        // scale-9 size unset.
        if (o.scale9Width != 0.f && o.scale9Height != 0.f) button->setScale9Size(CCSize(o.scale9Width, o.scale9Height));
    }
    // Opacity, anchor, flips and colour are applied after all textures.
    setupColorByOptions(button, o);
}

void setupTextButtonByOptions(UITextButton* button, const XNodeOptions& o) {
    setupButtonByOptions(button, o);
    button->setFontSize(o.fontSize);
    button->setFontName(o.fontName.c_str());
    // The colour group runs again after the font is set, and the text is assigned last.
    setupColorByOptions(button, o);
    button->setText(o.text.c_str());
}

void setupCheckBoxByOptions(UICheckBox* box, const XNodeOptions& o) {
    setupWidgetByOptions(box, o);
    box->setBackGroundTexture(pathOf(o.backGroundBoxData), layoutImageType(o.backGroundBoxData));
    // The editor writes the selected background under its own key; files
    // that leave it empty get the disabled background, as they always have.
    const XNodeImage& selected =
        o.backGroundBoxSelectedData.path.empty() ? o.backGroundBoxDisabledData : o.backGroundBoxSelectedData;
    box->setBackGroundSelectedTexture(pathOf(selected), layoutImageType(selected));
    box->setBackGroundDisabledTexture(pathOf(o.backGroundBoxDisabledData), layoutImageType(o.backGroundBoxDisabledData));
    box->setFrontCrossTexture(pathOf(o.frontCrossData), layoutImageType(o.frontCrossData));
    box->setFrontCrossDisabledTexture(pathOf(o.frontCrossDisabledData), layoutImageType(o.frontCrossDisabledData));
    setupColorByOptions(box, o);
}

void setupLabelByOptions(UILabel* label, const XNodeOptions& o) {
    setupWidgetByOptions(label, o);
    // Touch scaling is set before the font, the colour and then the text.
    label->setTouchScaleChangeAble(o.touchSacleEnable);
    label->setFontSize(o.fontSize);
    label->setFontName(o.fontName.c_str());
    setupColorByOptions(label, o);
    label->setText(o.text.c_str());
}

void setupLabelAtlasByOptions(UILabelAtlas* label, const XNodeOptions& o) {
    setupWidgetByOptions(label, o);
    // Item width and height go through layoutTruncate before they reach setProperty.
    label->setProperty(o.stringValue.c_str(), pathOf(o.charMapFileData), layoutTruncate(o.itemWidth),
                       layoutTruncate(o.itemHeight), o.startCharMap.c_str(), false);
    setupColorByOptions(label, o);
}

void setupLoadingBarByOptions(UILoadingBar* bar, const XNodeOptions& o) {
    setupWidgetByOptions(bar, o);
    bar->setTexture(pathOf(o.textureData), layoutImageType(o.textureData));
    bar->setDirection(o.direction);
    // The bar always starts at 0 percent; the file gives no percent for it here.
    bar->setPercent(0);
    setupColorByOptions(bar, o);
}

void setupImageViewByOptions(UIImageView* view, const XNodeOptions& o) {
    setupWidgetByOptions(view, o);
    view->setTexture(pathOf(o.fileNameData), layoutImageType(o.fileNameData));
    view->setScale9Enable(o.scale9Enable);
    if (o.scale9Enable) {
        // Unlike the button, the scale-9 size is applied whenever scale-9 is on, zeros included.
        view->setScale9Size(CCSize(o.scale9Width, o.scale9Height));
        view->setCapInsets(capInsets(o));
    }
    setupColorByOptions(view, o);
}

void setupPanelByOptions(UIPanel* panel, const XNodeOptions& o) {
    setupWidgetByOptions(panel, o);
    panel->setBackGroundImageScale9Enable(o.backGroundScale9Enable);
    panel->setBackGroundColorVector(CCPoint(o.vectorX, o.vectorY));
    // The colour type is set before both colour calls, and values other than solid and gradient
    // paint no background.
    panel->setBackGroundColorType(panelColorType(o.colorType));
    // The gradient's start and end colours are set first, then the single background colour by the
    // second call.
    panel->setBackGroundColor(colour(o.bgStartColorR, o.bgStartColorG, o.bgStartColorB),
                              colour(o.bgEndColorR, o.bgEndColorG, o.bgEndColorB));
    panel->setBackGroundColor(colour(o.bgColorR, o.bgColorG, o.bgColorB));
    panel->setBackGroundColorOpacity(layoutTruncate(o.bgColorOpacity));
    // The size is set before the background image and its cap insets.
    panel->setSize(CCSize(o.width, o.height));
    panel->setBackGroundImage(pathOf(o.backGroundImageData), layoutImageType(o.backGroundImageData));
    // Cap insets apply only when the background image is scale-9.
    if (o.backGroundScale9Enable) panel->setBackGroundImageCapInsets(capInsets(o));
    setupColorByOptions(panel, o);
}

void setupSliderByOptions(UISlider* slider, const XNodeOptions& o) {
    setupWidgetByOptions(slider, o);
    // The slider applies the colour group before its textures, unlike the other kinds.
    setupColorByOptions(slider, o);
    slider->setSlidBallNormalTexture(pathOf(o.ballNormalData), layoutImageType(o.ballNormalData));
    slider->setSlidBallPressedTexture(pathOf(o.ballPressedData), layoutImageType(o.ballPressedData));
    slider->setSlidBallDisabledTexture(pathOf(o.ballDisabledData), layoutImageType(o.ballDisabledData));
    slider->setBarTextureScale9Enable(o.scale9Enable);
    if (o.scale9Enable) {
        // The scale-9 bar is given zero cap insets, and the option cap insets are not used here.
        slider->setBarTextureScale9(pathOf(o.barFileNameData), 0, 0, 0, 0, layoutImageType(o.barFileNameData));
    } else {
        slider->setBarTexture(pathOf(o.barFileNameData), layoutImageType(o.barFileNameData));
    }
    // The ball position comes from the file's percent, unlike the loading bar, which is reset to
    // 0.
    slider->setSlidBallPercent(o.percent);
}

void setupListViewByOptions(UIWidget* list, const XNodeOptions& o) {
    setupWidgetByOptions(list, o);
    // A list view gets only the common fields and the colour group, with nothing specific to
    // lists.
    setupColorByOptions(list, o);
}

void setupTextAreaByOptions(UITextArea* area, const XNodeOptions& o) {
    setupWidgetByOptions(area, o);
    area->setFontSize(o.fontSize);
    // The text colour is set from the same RGB options as the widget colour applied at the end.
    area->setTextColor(o.colorR, o.colorG, o.colorB);
    area->setFontName(o.fontName.c_str());
    area->setTextAreaSize(CCSize(o.areaWidth, o.areaHeight));
    // Alignment is set only when the file gave it, and any non-zero value becomes 1. For example,
    // 2 is passed as 1.
    if (o.hasHAlignment) area->setTextHorizontalAlignment(o.hAlignment ? 1 : 0);
    if (o.hasVAlignment) area->setTextVerticalAlignment(o.vAlignment ? 1 : 0);
    // The look is set before the text, and the colour is set last.
    setupLookByOptions(area, o);
    area->setText(o.text.c_str());
    area->setColor(colour(o.colorR, o.colorG, o.colorB));
}

void setupTextFieldByOptions(UITextField* field, const XNodeOptions& o) {
    setupWidgetByOptions(field, o);
    field->setPlaceHolder(o.placeHolder.c_str());
    field->setFontSize(o.fontSize);
    field->setFontName(o.fontName.c_str());
    // The field's size is set after its font settings and before the look, the text and the
    // colour.
    field->setSize(CCSize(o.width, o.height));
    setupLookByOptions(field, o);
    field->setText(o.text.c_str());
    field->setColor(colour(o.colorR, o.colorG, o.colorB));
}
