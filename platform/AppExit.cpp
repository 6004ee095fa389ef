#include "AppExit.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "CCDirector.h"
#include "CCDirectorCaller.h"
#include "CCEGLView.h"
#include "CCLog.h"
#include "SimpleAudioEngine.h"

USING_NS_CC;

namespace {

struct NamedStep {
    std::string name;
    AppExit::Step step;
};

std::vector<NamedStep>& teardownSteps() {
    static std::vector<NamedStep> steps;
    return steps;
}

AppExit::FinalExit& finalExit() {
    static AppExit::FinalExit fn;
    return fn;
}

}  // namespace

void AppExit::addTeardownStep(const std::string& name, Step step) {
    if (step) teardownSteps().push_back({name, std::move(step)});
}

void AppExit::setFinalExit(FinalExit fn) {
    finalExit() = std::move(fn);
}

void AppExit::shutdown() {
    CCDirectorCaller::sharedDirectorCaller()->stopMainLoop();
    // Taken out first, so a step that ends the program again runs nothing twice.
    std::vector<NamedStep> steps;
    steps.swap(teardownSteps());
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        CCLog("teardown: %s", it->name.c_str());
        it->step();
    }
    // The audio device closes with the rest of the engine.
    CocosDenshion::SimpleAudioEngine::end();
    // Ends the director at once (its scenes, caches and the view's window);
    // nothing when it never existed.
    CCDirector::purgeSharedDirector();
    CCEGLView::purgeSharedOpenGLView();
    CCDirectorCaller::destroy();
}

void AppExit::exitGame() {
    CCLog("the client is ending (status %d)", kExitStatus);
    shutdown();
    if (finalExit()) {
        finalExit()(kExitStatus);
        return;
    }
    std::exit(kExitStatus);
}
