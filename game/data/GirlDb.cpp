/*
 * Loads companion rows from "data/girl.dat" into a map keyed by id, built lazily by sharedDb and
 * freed by purge. loadText parses each 48-cell row, turning attribute-name cells into codes
 * through GirlAttribute.
 */
#include "data/GirlDb.h"

#include "core/util/FileUtil.h"
#include "data/cfg/CfgRow.h"

namespace {
GirlDb* s_girlDb = nullptr;
const size_t kGirlCells = 48;
}  // namespace

GirlAttribute::GirlAttribute(const std::string& name) {
    static const char* const kNames[] = {"attack", "defence", "mdefence", "health", "miss",
                                         "block", "unblock", "hit", "critdamage", "fortitude"};
    for (int k = 0; k < 10; ++k) {
        if (name == kNames[k]) {
            m_code = k + 1;
            return;
        }
    }
}

void GirlElement::addAttr(const GirlAttribute& attr) {
    // At most six codes are stored; later ones are dropped.
    if (attrCount < 0 || attrCount >= 6) return;
    attrs[attrCount++] = attr.code();
}

GirlDb* GirlDb::sharedDb() {
    if (!s_girlDb) {
        s_girlDb = new GirlDb();
        s_girlDb->init();
    }
    return s_girlDb;
}

void GirlDb::purge() {
    delete s_girlDb;
    s_girlDb = nullptr;
}

void GirlDb::init() { loadText(CFileUtil::GetFileByName("data/girl.dat")); }

void GirlDb::loadText(const std::string& text) {
    m_elements.clear();
    forEachTableRow(text, TableRules::Exactly(2, kGirlCells), [this](const CfgRow& cells) {
        GirlElement e;
        e.id = cells.toInt(0);
        for (int k = 1; k <= 3; ++k) {
            std::string name(cells.str(k));
            GirlAttribute attr(name);
            // Unrecognised names add no code but are still kept in attrNames.
            if (attr) e.addAttr(attr);
            e.attrNames.push_back(std::move(name));
        }
        for (int k = 0; k < 6; ++k) e.texts[k] = cells.str(4 + k);
        e.values[0] = cells.toFloat(10);
        e.values[1] = cells.toFloat(11);
        for (int g = 0; g < 3; ++g) {
            for (int k = 0; k < 6; ++k) {
                // Each group spans twelve cells, so g=1 and k=2 reads cells 28 and 29 into
                // levels[8].
                size_t cell = 12 + 12 * g + 2 * k;
                e.levels[6 * g + k] = GirlAttrLevelItem(cells.toInt(cell), cells.toInt(cell + 1));
            }
        }
        // std::map::insert ignores a later row with the same id.
        m_elements.insert(std::make_pair(e.id, e));  // the first row of an id stays
    });
}

bool IsAnyGirlPresent() { return GirlDb::sharedDb()->isAnyPresent(); }
