// The references to widgets that scripts get from the binding and cannot
// hold themselves (a Lua value owns nothing but what Lua's collector
// ends). Main thread only.
#pragma once

namespace cocos2d {
namespace extension {
class UIWidget;
}
}

// A widget that a factory (create, clone, createCloneInstance, createPage)
// handed to a script comes with its creation reference, which a tree
// takes over when the widget is added. This keeps the widget until the
// autorelease pool current at the call drains (the end of the frame) and
// then ends the creation reference if the widget still holds it, so a
// widget the script never added goes then (unless something else, such as
// an array or a script's own retain, holds it).
void bindings_keep_creation_reference(cocos2d::extension::UIWidget* widget);

// What Lua's collector of a new_local widget and delete do: end the
// creation reference if the widget still holds it, so it goes now unless
// something else holds it. A widget a tree took over stays the tree's.
// Null does nothing.
void bindings_end_script_widget(cocos2d::extension::UIWidget* widget);
