// Plays arbitrary bytes, read as a battle report, through the battle panel
// on a stepped clock with no GL context: the battle tables and effect
// descriptors of tests/fixtures/battle before the sample resources, no
// script engine. Health, power, slots and bits of any size must play
// without undefined behaviour, and every report must reach its result:
// playback never stalls, so a report still running after its bound of
// frames aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCLayer.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "DeviceClock.h"
#include "battle/BattleHost.h"
#include "battle/SlayFieldPanel.h"
#include "core/json/CSJsonDictionary.h"
#include "data/battle/BattleModes.h"
#include "data/battle/BattleReport.h"
#include "panels/CUIManager.h"
#include "panels/SceneObject.h"
#include "sound_recorder.h"

using namespace cocos2d;

namespace {

// Origin 8 adds no scripted lines; a report with a boss health plays as a
// boss battle, whose right bar measures that health.
// Records played of one report: enough for every kind of turn, few
// enough to keep a run short.
const size_t kMaxRecords = 10;
// Frames of 1/8 s: each record may take the panel's whole turn limit, and
// the start and the result take a few seconds more.
const float kDt = 0.125f;
const int kMaxFrames = (int)((BattlePlayback::kTurnLimit * (kMaxRecords + 1) + 8.f) / kDt);

class ResultHost : public BattleHost {
public:
    void ShowResult(HostedBattle*) override { done = true; }
    void HideBattleFieldPanel(HostedBattle*) override { done = true; }
    bool done = false;
};

ResultHost g_host;
// Plays nothing: no sound device is opened.
testsupport::SoundRecorder g_sound;

void keepRecords(CBattleReport& report) {
    size_t kept = 0;
    for (auto& round : report.rounds) {
        if (round.size() > kMaxRecords - kept) round.resize(kMaxRecords - kept);
        kept += round.size();
    }
}

void stepFrame() {
    DeviceClock::advance(kDt);
    CCDirector::sharedDirector()->getScheduler()->update(kDt);
    CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CCLogSetQuiet(true);
    DeviceClock::set(100.0, 1700000000.0);
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setDefaultResourceRootPath(CLIENT_SOURCE_DIR "/resources/");
    files->setSearchPaths({CLIENT_SOURCE_DIR "/tests/fixtures/battle/", CLIENT_SOURCE_DIR "/resources/"});
    SetBattleHost(&g_host);
    SetSoundOutput(&g_sound);
    CCLayer* layer = CCLayer::create();
    layer->retain();  // the panels' host for the whole run
    layer->onEnter();
    CUIManager::GetInstance()->Init(layer, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    cs::CSJsonDictionary dict;
    if (!dict.initWithDescription(text.c_str())) return 0;
    CBattleReport report;
    report.FillData(&dict, kBattleFromDefault, false);
    keepRecords(report);

    SlayFieldPanel::setRememberedSpeedMode(0);
    g_host.done = false;
    g_sound.effects.clear();
    auto* handle = new SceneObject<SlayFieldPanel>();
    SlayFieldPanel* panel = handle->GetOrCreatePanel();
    panel->SetSkippable(0);
    panel->SetFromPlace(report.boss_blood > 0 ? kBattleFromBoss : kBattleFromDefault);
    handle->ShowUi(0);
    panel->PlayBattle(report, report.guide);
    int frame = 0;
    for (; frame < kMaxFrames && !g_host.done; ++frame) {
        if (handle->getPanel() && handle->getPanel()->dialogue().isShown()) handle->getPanel()->_OnDialogTouch(nullptr);
        stepFrame();
    }
    if (!g_host.done) std::abort();  // a stalled playback
    handle->HideUi(0, false);
    delete handle;
    // The hide's release and the effects' last actions.
    for (int i = 0; i < 4; ++i) stepFrame();
    return 0;
}
