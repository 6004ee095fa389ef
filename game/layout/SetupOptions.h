#pragma once
// Applying decoded layout options to a widget of each kind, in the order
// that later calls may overwrite earlier ones:
//
// | kind                       | calls, in order                                              |
// |----------------------------|--------------------------------------------------------------|
// | every kind                 | tag, action tag, touch (this widget only), name, position,   |
// |   (setupWidgetByOptions)   | scale x, scale y, rotation, visible, widget z-order          |
// | colour group               | opacity, anchor, flip x, flip y, colour                      |
// | Button                     | widget; scale-9 flag; normal, pressed, disabled pictures;    |
// |                            | when scale-9: cap insets, then the scale-9 size when both    |
// |                            | sides are non-zero; colour group                             |
// | TextButton                 | Button; font size; font name; colour group; text             |
// | CheckBox                   | widget; background, selected, disabled background, cross,   |
// |                            | disabled cross; colour group                                 |
// | Label                      | widget; touch-scale flag; font size; font name; colour       |
// |                            | group; text                                                  |
// | LabelAtlas                 | widget; setProperty (the map an image file); colour group    |
// | LoadingBar                 | widget; texture; direction; percent 0; colour group          |
// | ImageView                  | widget; picture; scale-9 flag; when scale-9: size, then cap  |
// |                            | insets; colour group                                         |
// | Panel, ScrollView, PageView| widget; background scale-9 flag; colour vector; colour type; |
// |                            | gradient colours; colour; colour opacity; size; background   |
// |                            | image; when background scale-9: its cap insets; colour group |
// | Slider                     | widget; colour group; ball pictures; bar scale-9 flag; bar   |
// |                            | picture (scale-9 or plain); ball percent                     |
// | ListView                   | widget; colour group                                         |
// | TextArea                   | widget; font size; text colour; font name; area size;        |
// |                            | alignments present in the file; opacity, anchor, flips;      |
// |                            | text; colour                                                 |
// | TextField                  | widget; place-holder; font size; font name; size; opacity,   |
// |                            | anchor, flips; text; colour                                  |
//
// Pictures: an image object whose resourceType is 1 and whose path names a
// frame in the sprite-frame cache (the layout's "textures" sheets) shows
// that frame; any other path is loaded as an image file.
// Main thread only.

#include "layout/XNodeOptions.h"
#include "widgets/UIWidget.h"

namespace cocos2d {
namespace extension {
class UIButton;
class UICheckBox;
class UIImageView;
class UILabel;
class UILabelAtlas;
class UILoadingBar;
class UIPanel;
class UISlider;
class UITextArea;
class UITextButton;
class UITextField;
}  // namespace extension
}  // namespace cocos2d

void setupWidgetByOptions(cocos2d::extension::UIWidget* widget, const XNodeOptions& options);
void setupColorByOptions(cocos2d::extension::UIWidget* widget, const XNodeOptions& options);
void setupButtonByOptions(cocos2d::extension::UIButton* button, const XNodeOptions& options);
void setupTextButtonByOptions(cocos2d::extension::UITextButton* button, const XNodeOptions& options);
void setupCheckBoxByOptions(cocos2d::extension::UICheckBox* box, const XNodeOptions& options);
void setupLabelByOptions(cocos2d::extension::UILabel* label, const XNodeOptions& options);
void setupLabelAtlasByOptions(cocos2d::extension::UILabelAtlas* label, const XNodeOptions& options);
void setupLoadingBarByOptions(cocos2d::extension::UILoadingBar* bar, const XNodeOptions& options);
void setupImageViewByOptions(cocos2d::extension::UIImageView* view, const XNodeOptions& options);
// Panels, scroll views and page views.
void setupPanelByOptions(cocos2d::extension::UIPanel* panel, const XNodeOptions& options);
void setupSliderByOptions(cocos2d::extension::UISlider* slider, const XNodeOptions& options);
void setupListViewByOptions(cocos2d::extension::UIWidget* list, const XNodeOptions& options);
void setupTextAreaByOptions(cocos2d::extension::UITextArea* area, const XNodeOptions& options);
void setupTextFieldByOptions(cocos2d::extension::UITextField* field, const XNodeOptions& options);

// The texture kind to load an image object's path with (see above).
cocos2d::extension::TextureResType layoutImageType(const XNodeImage& image);
