/*
 * Builds layout widgets by class code. Each code indexes a bare constructor in kConstructors and a
 * creator in kCreators; widgetConstructorForCode and widgetCreatorForCode check the code's range
 * before indexing. Each creator is an instance of createKind bound to one widget class and one
 * setup function. It runs whatever constructor it is handed, then checks the result against that
 * class at run time. A match gets the kind's setup; a mismatch gets only the common and colour
 * groups. XNode may replace the root's constructor, which is why the check is needed.
 */
#include "layout/WidgetFactory.h"

#include "CCLog.h"
#include "layout/CCSReaderEx.h"
#include "layout/SetupOptions.h"
#include "widgets/UIButton.h"
#include "widgets/UICheckBox.h"
#include "widgets/UIDragPanel.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILabelAtlas.h"
#include "widgets/UIListView.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UIPageView.h"
#include "widgets/UIPanel.h"
#include "widgets/UIScrollView.h"
#include "widgets/UISlider.h"
#include "widgets/UITextArea.h"
#include "widgets/UITextField.h"

USING_NS_CC;
USING_NS_CC_EXT;

namespace {

// Wraps T::create so that every kind's constructor fits the one WidgetConstructor signature, with
// the widget returned upcast to UIWidget.
template <class T>
UIWidget* construct() {
    return T::create();
}

// Makes the widget and applies the kind's options. A widget the kind's
// setup cannot take (a game class made for a layout whose root kind has
// since changed) gets the options every kind has, and the log says so.
template <class Kind, void (*Setup)(Kind*, const XNodeOptions&), int code>
UIWidget* createKind(const XNodeOptions& options, WidgetConstructor constructor) {
    // A null constructor, and a constructor that answers null, both end here with null, so no
    // setup runs and the caller gets no widget.
    UIWidget* widget = constructor ? constructor() : nullptr;
    if (!widget) return nullptr;
    // The cast happens at run time because the constructor may come from a game class; the code
    // template argument serves only the log message.
    if (Kind* kind = dynamic_cast<Kind*>(widget)) {
        Setup(kind, options);
    } else {
        CCLog("layout widget \"%s\": a %s node was given a widget of another class; only the options common to "
              "every kind are applied (check the class the layout is built as)",
              options.name.c_str(), GetClassTypeName(code));
        setupWidgetByOptions(widget, options);
        setupColorByOptions(widget, options);
    }
    return widget;
}

// Both arguments are ignored, so a kind bound to this creator yields null whatever constructor it
// is handed.
UIWidget* createNothing(const XNodeOptions&, WidgetConstructor) { return nullptr; }

// Indexed by class code: entry 0 is null and each later entry sits at its kind's code, the same
// positions kCreators uses.
const WidgetConstructor kConstructors[LAYOUT_CLASS_COUNT] = {
    nullptr,
    &construct<UIButton>,
    &construct<UICheckBox>,
    &construct<UILabel>,
    &construct<UILabelAtlas>,
    &construct<UILoadingBar>,
    &construct<UIScrollView>,
    &construct<UITextArea>,
    &construct<UITextButton>,
    &construct<UITextField>,
    &construct<UIImageView>,
    &construct<UIPanel>,
    &construct<UISlider>,
    &construct<UIListView>,
    &construct<UIPageView>,
    &construct<UILabelBMFont>,
    &construct<UIDragPanel>,
};

}  // namespace

const WidgetCreator createButton = &createKind<UIButton, &setupButtonByOptions, LAYOUT_CLASS_BUTTON>;
const WidgetCreator createCheckBox = &createKind<UICheckBox, &setupCheckBoxByOptions, LAYOUT_CLASS_CHECKBOX>;
const WidgetCreator createLabel = &createKind<UILabel, &setupLabelByOptions, LAYOUT_CLASS_LABEL>;
const WidgetCreator createLabelAtlas = &createKind<UILabelAtlas, &setupLabelAtlasByOptions, LAYOUT_CLASS_LABELATLAS>;
const WidgetCreator createLoadingBar = &createKind<UILoadingBar, &setupLoadingBarByOptions, LAYOUT_CLASS_LOADINGBAR>;
// Scroll views, like page views below, are cast to UIPanel and set up as panels. A widget that is
// not a UIPanel takes the common-options path.
const WidgetCreator createScrollView = &createKind<UIPanel, &setupPanelByOptions, LAYOUT_CLASS_SCROLLVIEW>;
const WidgetCreator createTextArea = &createKind<UITextArea, &setupTextAreaByOptions, LAYOUT_CLASS_TEXTAREA>;
const WidgetCreator createTextButton = &createKind<UITextButton, &setupTextButtonByOptions, LAYOUT_CLASS_TEXTBUTTON>;
const WidgetCreator createTextField = &createKind<UITextField, &setupTextFieldByOptions, LAYOUT_CLASS_TEXTFIELD>;
const WidgetCreator createImageView = &createKind<UIImageView, &setupImageViewByOptions, LAYOUT_CLASS_IMAGEVIEW>;
const WidgetCreator createPanel = &createKind<UIPanel, &setupPanelByOptions, LAYOUT_CLASS_PANEL>;
const WidgetCreator createSlider = &createKind<UISlider, &setupSliderByOptions, LAYOUT_CLASS_SLIDER>;
// Kind is UIWidget here, so the cast succeeds for any widget and the list setup always runs.
const WidgetCreator createListView = &createKind<UIWidget, &setupListViewByOptions, LAYOUT_CLASS_LISTVIEW>;
const WidgetCreator createPageView = &createKind<UIPanel, &setupPanelByOptions, LAYOUT_CLASS_PAGEVIEW>;
const WidgetCreator createLabelBMFont = &createNothing;
const WidgetCreator createDragPanel = &createNothing;

// Codes 0, negatives, and LAYOUT_CLASS_COUNT or above give null, e.g. -1 or LAYOUT_CLASS_COUNT
// itself.
WidgetConstructor widgetConstructorForCode(int code) {
    return code > 0 && code < LAYOUT_CLASS_COUNT ? kConstructors[code] : nullptr;
}

WidgetCreator widgetCreatorForCode(int code) {
    // Built on the first call from the exported creator constants, in the same code order as
    // kConstructors.
    static const WidgetCreator kCreators[LAYOUT_CLASS_COUNT] = {
        nullptr,          createButton,    createCheckBox,  createLabel,      createLabelAtlas, createLoadingBar,
        createScrollView, createTextArea,  createTextButton, createTextField, createImageView,  createPanel,
        createSlider,     createListView,  createPageView,  createLabelBMFont, createDragPanel,
    };
    return code > 0 && code < LAYOUT_CLASS_COUNT ? kCreators[code] : nullptr;
}

