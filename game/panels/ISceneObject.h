// What the panel manager (CUIManager.h) knows of a showable handle: show
// it, hide it, whether it stays when all panels close, its panel's name.
// The handles themselves are in SceneObject.h.
//
// Ownership: handles are owned by their features; the manager only keeps
// the set of those shown. Threads: main thread only.
#pragma once

class ISceneObject {
public:
    virtual ~ISceneObject() = default;
    // kind: a panel animation kind (CUIManager.h).
    virtual void ShowUi(int kind) = 0;
    // keepTop: the panel that becomes top-most is not refocused.
    virtual void HideUi(int kind, bool keepTop) = 0;
    // Persistent handles stay when all panels are closed.
    virtual bool ShouldBePersistent() { return false; }
    virtual const char* getName() { return ""; }
    // Hands the panel manager's forced update on to a script panel held;
    // handles of native panels have nothing to pass it to.
    virtual void distributeForceUpdate() {}
};
