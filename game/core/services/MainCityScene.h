// Seam: opening the main city (CMainSceneMgr::LoadScene), asked for by the
// data model's OpenMainCity when the login road ends. The default logs;
// the city installs the real one at start-up.
//
// Ownership: SetMainCityScene does not take the implementation; it must
// outlive its installation. Main thread only.
#pragma once

class MainCityScene {
public:
    virtual ~MainCityScene() = default;
    // Shows the city panel.
    virtual void loadScene();
};

// The city opener in use; never null.
MainCityScene* GetMainCityScene();
// Installs an opener (not owned); null restores the logging default.
void SetMainCityScene(MainCityScene* city);
