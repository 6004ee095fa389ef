#pragma once
// The widget factory of the layout reader: two tables indexed by class code
// (CCSReaderEx.h), entry 0 empty. The constructors make a bare widget of
// the kind (UIButton::create ...); the creators call the constructor they
// are given and then apply the kind's options (SetupOptions.h), so a game
// class derived from a kind's widget can stand in as the constructor.
// "LabelBMFont" and "DragPanel" have constructors but their creators make
// no widget. Widgets are returned with their creation reference
// (UIWidget.h). Main thread only.

#include "widgets/UIWidget.h"

struct XNodeOptions;

typedef cocos2d::extension::UIWidget* (*WidgetConstructor)();
typedef cocos2d::extension::UIWidget* (*WidgetCreator)(const XNodeOptions& options, WidgetConstructor constructor);

// Null for 0 and for codes outside the table.
WidgetConstructor widgetConstructorForCode(int code);
WidgetCreator widgetCreatorForCode(int code);

// The creators, one per kind. Each answers null when the constructor does
// (and the last two always).
extern const WidgetCreator createButton;
extern const WidgetCreator createCheckBox;
extern const WidgetCreator createLabel;
extern const WidgetCreator createLabelAtlas;
extern const WidgetCreator createLoadingBar;
extern const WidgetCreator createScrollView;
extern const WidgetCreator createTextArea;
extern const WidgetCreator createTextButton;
extern const WidgetCreator createTextField;
extern const WidgetCreator createImageView;
extern const WidgetCreator createPanel;
extern const WidgetCreator createSlider;
extern const WidgetCreator createListView;
extern const WidgetCreator createPageView;
extern const WidgetCreator createLabelBMFont;
extern const WidgetCreator createDragPanel;
