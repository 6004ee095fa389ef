// Seam: what a player-state object may ask of the player's data kept outside
// the objects (the server clock's dates, the team list). That data fills the
// objects, so the objects ask through this instead of including it back.
// The user data installs itself here when it is made, for the process; the
// default logs and answers as a player with no data yet (dates 0, nobody in
// the team).
//
// Ownership: SetObjectPlayer does not take the implementation; it must
// outlive its installation. Main thread only.
#pragma once

class ObjectPlayer {
public:
    virtual ~ObjectPlayer() = default;
    // Date digits (YYYYMMDD, device local time) of the server clock and of
    // the server's opening time.
    virtual int currentDateDigital();
    virtual int serverDateDigital();
    // Whether a hero id is in the team list (never for ids below 1).
    virtual bool isInTeam(int heroId);
    // The team list's first entry holding oldId takes newId; no entry, no
    // change.
    virtual void renameTeamMember(int oldId, int newId);
};

// The player the objects ask; never null.
ObjectPlayer* GetObjectPlayer();
// Installs the player (not owned); null restores the logging default.
void SetObjectPlayer(ObjectPlayer* player);
