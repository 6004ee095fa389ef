#include "LuaWidgetReferences.h"

#include "widgets/UIWidget.h"

USING_NS_CC;
USING_NS_CC_EXT;

namespace {

// Lives in the autorelease pool; its end is the end of the script's hold.
class CreationReferenceKeeper : public CCObject {
public:
    explicit CreationReferenceKeeper(UIWidget* widget) : m_widget(widget) {
        m_widget->retain();
        autorelease();
    }
    ~CreationReferenceKeeper() override {
        m_widget->releaseCreationReference();
        m_widget->release();
    }

private:
    UIWidget* m_widget;
};

}  // namespace

void bindings_keep_creation_reference(UIWidget* widget) {
    if (widget) new CreationReferenceKeeper(widget);
}

void bindings_end_script_widget(UIWidget* widget) {
    if (widget) widget->releaseCreationReference();
}
