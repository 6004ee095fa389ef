#include "layout/XNode.h"

#include <json/value.h>

#include "layout/CCSReaderEx.h"
#include "layout/LayoutValue.h"

USING_NS_CC_EXT;

XNode::~XNode() { removeChildren(); }

XNode* XNode::create(const Json::Value& node) {
    XNode* xnode = new XNode();
    const int code = layoutInt(node, "classtypecode1", LAYOUT_CLASS_NONE);
    xnode->m_nClassCode = code > 0 && code < LAYOUT_CLASS_COUNT ? code : LAYOUT_CLASS_NONE;
    if (const Json::Value* options = layoutMember(node, "options")) xnode->initOptionsWithValue(*options);
    const Json::Value* children = layoutMember(node, "children");
    if (children && children->isArray()) {
        xnode->m_children.reserve(children->size());
        for (const Json::Value& child : *children) xnode->m_children.push_back(XNode::create(child));
    }
    return xnode;
}

void XNode::initOptionsWithValue(const Json::Value& v) {
    XNodeOptions& o = m_options;
    o.tag = layoutInt(v, "tag", 0);
    o.actiontag = layoutInt(v, "actiontag", 0);
    o.touchAble = layoutBool(v, "touchAble", false);
    o.name = layoutString(v, "name", "default");
    o.x = layoutFloat(v, "x", 0.5f);
    o.y = layoutFloat(v, "y", 0.5f);
    o.scaleX = layoutFloat(v, "scaleX", 0.5f);
    o.scaleY = layoutFloat(v, "scaleY", 0.5f);
    o.rotation = layoutFloat(v, "rotation", 0.5f);
    o.visible = layoutBool(v, "visible", false);
    o.ZOrder = layoutInt(v, "ZOrder", 0);
    o.opacity = (float)layoutInt(v, "opacity", 0);
    o.colorR = layoutInt(v, "colorR", 255);
    o.colorG = layoutInt(v, "colorG", 255);
    o.colorB = layoutInt(v, "colorB", 255);
    o.anchorPointX = layoutFloat(v, "anchorPointX", 0.5f);
    o.anchorPointY = layoutFloat(v, "anchorPointY", 0.5f);
    o.flipX = layoutBool(v, "flipX", false);
    o.flipY = layoutBool(v, "flipY", false);
    o.scale9Enable = layoutBool(v, "scale9Enable", false);
    o.normalData = layoutImage(v, "normalData");
    o.pressedData = layoutImage(v, "pressedData");
    o.disabledData = layoutImage(v, "disabledData");
    o.capInsetsX = layoutFloat(v, "capInsetsX", 0.5f);
    o.capInsetsY = layoutFloat(v, "capInsetsY", 0.5f);
    o.capInsetsWidth = layoutFloat(v, "capInsetsWidth", 0.5f);
    o.capInsetsHeight = layoutFloat(v, "capInsetsHeight", 0.5f);
    o.scale9Width = layoutFloat(v, "scale9Width", 0.5f);
    o.scale9Height = layoutFloat(v, "scale9Height", 0.5f);
    o.backGroundBoxData = layoutImage(v, "backGroundBoxData");
    o.backGroundBoxSelectedData = layoutImage(v, "backGroundBoxSelectedData");
    o.backGroundBoxDisabledData = layoutImage(v, "backGroundBoxDisabledData");
    o.frontCrossData = layoutImage(v, "frontCrossData");
    o.frontCrossDisabledData = layoutImage(v, "frontCrossDisabledData");
    o.fileNameData = layoutImage(v, "fileNameData");
    o.touchSacleEnable = layoutBool(v, "touchSacleEnable", false);
    o.text = layoutString(v, "text", "default");
    o.fontSize = layoutTruncate(layoutFloat(v, "fontSize", 0.f));
    o.fontName = layoutString(v, "fontName", "default");
    o.charMapFileData = layoutImage(v, "charMapFileData");
    o.stringValue = layoutString(v, "stringValue", "default");
    o.itemWidth = layoutFloat(v, "itemWidth", 0.5f);
    o.itemHeight = layoutFloat(v, "itemHeight", 0.5f);
    o.startCharMap = layoutString(v, "startCharMap", "default");
    o.clipAble = layoutBool(v, "clipAble", false);
    o.backGroundScale9Enable = layoutBool(v, "backGroundScale9Enable", false);
    o.bgColorR = layoutInt(v, "bgColorR", 0);
    o.bgColorG = layoutInt(v, "bgColorG", 0);
    o.bgColorB = layoutInt(v, "bgColorB", 0);
    o.bgStartColorR = layoutInt(v, "bgStartColorR", 0);
    o.bgStartColorG = layoutInt(v, "bgStartColorG", 0);
    o.bgStartColorB = layoutInt(v, "bgStartColorB", 0);
    o.bgEndColorR = layoutInt(v, "bgEndColorR", 0);
    o.bgEndColorG = layoutInt(v, "bgEndColorG", 0);
    o.bgEndColorB = layoutInt(v, "bgEndColorB", 0);
    o.vectorX = layoutFloat(v, "vectorX", 0.5f);
    o.vectorY = layoutFloat(v, "vectorY", 0.5f);
    o.bgColorOpacity = (float)layoutInt(v, "bgColorOpacity", 0);
    o.colorType = layoutInt(v, "colorType", 0);
    o.width = layoutFloat(v, "width", 0.5f);
    o.height = layoutFloat(v, "height", 0.5f);
    o.backGroundImageData = layoutImage(v, "backGroundImageData");
    o.areaWidth = layoutFloat(v, "areaWidth", 0.5f);
    o.areaHeight = layoutFloat(v, "areaHeight", 0.5f);
    o.hasHAlignment = layoutBoolIfPresent(v, "hAlignment", &o.hAlignment);
    o.hasVAlignment = layoutBoolIfPresent(v, "vAlignment", &o.vAlignment);
    o.placeHolder = layoutString(v, "placeHolder", "default");
    o.passwordEnable = layoutBool(v, "passwordEnable", false);
    o.textureData = layoutImage(v, "textureData");
    o.direction = layoutInt(v, "direction", 0);
    o.percent = layoutTruncate(layoutFloat(v, "percent", 0.f));
    o.ballNormalData = layoutImage(v, "ballNormalData");
    o.ballPressedData = layoutImage(v, "ballPressedData");
    o.ballDisabledData = layoutImage(v, "ballDisabledData");
    // The slider's bar reads "scale9Enable" again (read above).
    o.barFileNameData = layoutImage(v, "barFileNameData");
}

UIWidget* XNode::genWidget() { return genWidgetWith(widgetConstructorForCode(m_nClassCode)); }

UIWidget* XNode::genWidgetWith(WidgetConstructor rootConstructor) {
    WidgetCreator creator = widgetCreatorForCode(m_nClassCode);
    UIWidget* widget = creator ? creator(m_options, rootConstructor) : nullptr;
    if (!widget) return nullptr;
    for (XNode* child : m_children) {
        UIWidget* childWidget = child->genWidget();
        if (childWidget && !widget->addChild(childWidget)) childWidget->removeFromParentAndCleanup(true);
    }
    return widget;
}

void XNode::removeChildren() {
    for (XNode* child : m_children) delete child;
    m_children.clear();
}
