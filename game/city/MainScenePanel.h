#pragma once
// The main city: one native panel showing the pannable city picture with
// its buildings, their name plates and hint lights, looping effects on a
// few buildings, birds now and then crossing the sky, and the right-bottom
// button frame. The player information, currencies, left-bottom buttons,
// loudspeaker strip and chat are script plug-ins the panel installs into
// its plug-in host ("city_img").
//
// The program decides when (timers, level gates, reply fields) and which
// widget; the scripts decide what (checkFood, onClickGoldMine ...). A tap
// on a building runs its script handler; the farm is harvested natively.
//
// Timers (on the director's scheduler, the panel as target) run from Init
// to OnHide:
//   OnTick                 every "CheckBuildingStatusInterval" s (30 when not above 0)
//   requestBuildingStatus  every "RequestBuildingStatusInterval" s (60 when not above 0)
//   OnTickBirds            every 5 s
//
// OnTick's checks, each gated by a level setting (a level equal to the
// setting passes; a missing setting reads -1 and never gates):
//   | check            | gate                 | skipped while a harvest is pending |
//   |------------------|----------------------|------------------------------------|
//   | checkFood        | -                    | yes                                |
//   | checkGold        | -                    | yes                                |
//   | checkTower       | TowerOpenLevel       | no                                 |
//   | checkMine        | MineOpenLevel        | no                                 |
//   | checkRank        | RankOpenLevel        | no                                 |
//   | checkRongLian    | -                    | no                                 |
//   | checkFreeSolicit | GetGodRoleOpenLevel  | no                                 |
//   | checkTrain       | TrainingOpenLevel    | no                                 |
//
// The polls, the resource tips and the harvest request go through the
// panel's delegate (CityPanelDelegate.h), which the city manager's handle
// sets before every show; without one they do nothing.
//
// Ownership: made by the city manager's persistent handle (SceneObject.h);
// widget pointers are borrowed from the panel's tree and forgotten when it
// is destroyed; bird sprites belong to the bird layer's render node.
// Threads: main thread only.

#include <functional>
#include <vector>

#include "chat/ChatViewDelegate.h"
#include "city/CityPanelDelegate.h"
#include "panels/IBasePanel.h"

namespace cocos2d {
class CCArray;
class CCNode;
class CCSprite;
namespace extension {
class UIButton;
class UINodeContainer;
}  // namespace extension
}  // namespace cocos2d

class CRightBottomFrame;
class CLoudSpeakerPanel;

class CMainScenePanel : public IBasePanel, public ChatViewDelegate {
public:
    static const char* const kLayout;        // "panel/city_panel.json"
    static const char* const kCityChunk;     // "require 'ceremony/panel/mainscene/city' "
    static const char* const kOnShowChecks;  // the badge checks run on every show
    // A harvest needs more than this many seconds since the farm timer.
    static constexpr int kFarmSeconds = 360;
    static constexpr float kBirdsInterval = 5.f;
    // Bird speed in points per second.
    static constexpr float kBirdSpeed = 60.f;

    // A value from low to high inclusive (GK_TOOLS::Rand); tests give their
    // own sequence.
    typedef std::function<int(int, int)> RandomSource;

    CMainScenePanel();
    ~CMainScenePanel() override;

    const char* GetPanelName() override;
    const char* GetPanelResPath() override { return kLayout; }
    void Init() override;
    void OnHide() override;
    void OnShow() override;
    // The city picture is what the panel layer pans and pinches.
    cocos2d::extension::UIWidget* GetScrollFocus(bool* scaleToMinimum) override;
    bool isMultipleTouchEnabled() override { return true; }
    // Borrowed; the owner outlives the panel.
    void setDelegate(CityPanelDelegate* delegate) { m_pDelegate = delegate; }
    bool GetExclusiveFlag() override { return false; }
    void onPanelDestroyed(cocos2d::CCObject* sender) override;

    // ChatViewDelegate: a line goes to the native loudspeaker strip when
    // one is set; the game's own strip is a script plug-in, so the running
    // game sets none.
    void updateLoudSpeaker(const char* name, const char* content) override;
    void hideLoudSpeaker() override {}
    // The native strip (borrowed: a widget of the city's tree, forgotten
    // when the panel is destroyed); null drops the lines.
    void setLoudSpeaker(CLoudSpeakerPanel* strip) { m_pLoudSpeaker = strip; }
    CLoudSpeakerPanel* loudSpeaker() { return m_pLoudSpeaker; }

    // --- refreshes asked for by the city manager ---
    void UpdateStatus(bool a, bool b, bool c, bool d);
    void UpdatePlayerInfo();
    // The hint-grey table: plates of functions above the player's level grey.
    void updateFunctionViewOpen();
    void updateButtonVisibility();

    // --- hint lights ---
    void showFoodFlag(bool full);
    void hideFoodFlag();
    void showMineFlag();
    void hideMineFlag();
    void showRankFlag();
    void hideRankFlag();
    void showSemltFlag();
    void hideSemltFlag();
    void showFreeSolicitFlag();
    void hideFreeSolicitFlag();
    void showTrainingFlag();
    void hideTrainingFlag();
    void showTowerFlag();
    void hideTowerFlag();
    void showEquipFlag();
    void hideEquipFlag();
    void showGoldFlag() {}
    void hideGoldFlag() {}
    void showHeroFlag() {}
    void hideHeroFlag() {}
    void HideBuildsName();
    void ShowBuildsName();

    // --- the farm ---
    void SetHarvestFlag(bool pending) { m_bHarvestPending = pending; }
    bool isHarvestPending() const { return m_bHarvestPending; }
    // Release, cancel or long-press end of the farm button.
    void OnClickMill(cocos2d::CCObject* sender);
    void SetResTipsFlag(bool on) { m_bResTips = on; }

    // --- widgets ---
    // The currency plug-in's frame ("currency-frame-x13"); null before the
    // root exists or without the plug-in.
    cocos2d::extension::UIWidget* getCurrencyFrame();
    cocos2d::CCPoint getAnimationStartPos() { return m_touchStart; }
    cocos2d::extension::UIButton* GetDuplicateBtn();
    cocos2d::extension::UIButton* GetEmbattleBtn();
    cocos2d::extension::UIButton* GetFarmBtn() { return m_pFarmBtn; }
    // Scripts' name -> building button (GetWidget of the city manager).
    cocos2d::extension::UIButton* buildingButton(const std::string& name);
    cocos2d::extension::UIWidget* background() { return m_pBackground; }
    cocos2d::extension::UIWidget* pluginHost() { return m_pPluginHost; }
    cocos2d::extension::UINodeContainer* birdLayer() { return m_pBirdLayer; }
    CRightBottomFrame* rightBottomFrame() { return m_pRightBottom; }
    const std::vector<cocos2d::CCSprite*>& birds() const { return m_birds; }
    void ClickOpenEmbattle() {}
    // Runs a building's tap (the tavern for ClickOpenPavilion).
    void ClickOpenPavilion();

    // --- timers ---
    void OnTick(float dt);
    void requestBuildingStatus(float dt);
    void OnTickBirds(float dt);
    void onAnimationFinishedCb(cocos2d::CCNode* bird);
    void setRandomSource(RandomSource random) { m_random = std::move(random); }

    // A building's tap: the city chunk, then the handler the scripts define
    // for it ("onClickTavern" ...), with or without a city panel.
    static void runBuildingHandler(const char* handler);
    // Building taps (each runs the city chunk, then its script handler).
    void onClickGoldMine(cocos2d::CCObject*);
    void onClickRank(cocos2d::CCObject*);
    void onClickLegion(cocos2d::CCObject*);
    void onClickActivity(cocos2d::CCObject*);
    void onClickTavern(cocos2d::CCObject*);
    void onClickTower(cocos2d::CCObject*);
    void onClickTrain(cocos2d::CCObject*);
    void onClickRongLian(cocos2d::CCObject*);
    void onClickShop(cocos2d::CCObject*);
    void onClickTown(cocos2d::CCObject*);
    void onBackgroundReleased(cocos2d::CCObject*) {}
    void onFarmLongPressed(cocos2d::CCObject*) {}

private:
    enum Plate {
        kFarmPlate,
        kMinePlate,
        kRankPlate,
        kSmeltPlate,
        kTavernPlate,
        kTrainingPlate,
        kTowerPlate,
        kEquipPlate,
        kLegionPlate,
        kShopPlate,
        kPlateCount,
    };

    // Steps of Init.
    void installPlugins();
    void bindBackground();
    void addRightBottomFrame();
    void installLoudSpeaker();
    void bindBuildings();
    void addEffects();
    void addBirdLayer();
    void bindPlates();
    void scheduleTimers();
    // OnHide and the first step of onPanelDestroyed.
    void deactivateThis();
    void unscheduleTimers();

    void setLight(Plate plate, bool on);
    void refreshCurrencyAndPlayerInfo();
    // One bird from start to end at the scale, flapping on its own action.
    void launchBird(const cocos2d::CCPoint& start, const cocos2d::CCPoint& end, float scale);
    // The birds' flapping frames 1 to 7 (retained here, never in the
    // shared frame cache).
    cocos2d::CCArray* birdFrames();
    int random(int low, int high);
    void forgetWidgets();

    cocos2d::extension::UIButton* m_pGoldMineBtn = nullptr;
    cocos2d::extension::UIButton* m_pRingBtn = nullptr;
    cocos2d::extension::UIButton* m_pActivityBtn = nullptr;
    cocos2d::extension::UIButton* m_pPavilionBtn = nullptr;
    cocos2d::extension::UIButton* m_pFarmBtn = nullptr;
    cocos2d::extension::UIButton* m_pCityBtn = nullptr;         // nothing binds it
    cocos2d::extension::UIButton* m_pCommandersBtn = nullptr;   // nothing binds it
    cocos2d::extension::UIButton* m_pTowerBtn = nullptr;
    cocos2d::extension::UIButton* m_pTrainingBtn = nullptr;
    cocos2d::extension::UIButton* m_pSmeltBtn = nullptr;
    cocos2d::extension::UIButton* m_pShopBtn = nullptr;
    cocos2d::extension::UIButton* m_pLegionBtn = nullptr;
    // The town square; not one of the scripts' GetWidget names.
    cocos2d::extension::UIButton* m_pTownBtn = nullptr;
    cocos2d::extension::UIWidget* m_pBackground = nullptr;
    cocos2d::extension::UINodeContainer* m_pBirdLayer = nullptr;
    cocos2d::extension::UIWidget* m_pPlates[kPlateCount] = {};
    cocos2d::extension::UIWidget* m_pPluginHost = nullptr;
    CRightBottomFrame* m_pRightBottom = nullptr;
    CLoudSpeakerPanel* m_pLoudSpeaker = nullptr;
    CityPanelDelegate* m_pDelegate = nullptr;
    cocos2d::CCPoint m_touchStart;
    bool m_bResTips = false;
    bool m_bHarvestPending = false;
    std::vector<cocos2d::CCSprite*> m_birds;
    cocos2d::CCArray* m_pBirdFrames = nullptr;
    RandomSource m_random;
    bool m_bScheduled = false;
};
