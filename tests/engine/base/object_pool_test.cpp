/*
 * Checks reference counting around autorelease pools and the engine containers. Probe is a
 * CCObject that bumps an outside counter in its destructor, so each test sees when the last
 * reference goes. Each test pushes a pool before making autoreleased objects and pops it
 * afterwards, so the drain happens at a known point.
 */
#include <gtest/gtest.h>

#include "cocos2d.h"

USING_NS_CC;

namespace {

class Probe : public CCObject {
public:
    explicit Probe(int* deaths) : m_deaths(deaths) {}
    ~Probe() override { ++*m_deaths; }

private:
    // Not owned. It must outlive the probe, because the destructor writes through it.
    int* m_deaths;
};

TEST(ObjectLifetime, PoolReleasesOncePerAutorelease) {
    int deaths = 0;
    CCPoolManager::sharedPoolManager()->push();
    Probe* p = new Probe(&deaths);
    p->retain();          // 2
    p->autorelease();     // pool holds one
    p->autorelease();     // and another
    // autorelease only queues a later release in the pool and leaves the count as it is, so two
    // calls still show 2.
    EXPECT_EQ(2u, p->retainCount());
    p->retain();          // 3: survives the drain
    // The drain releases once per autorelease call: 3 minus 2 leaves 1.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(0, deaths);
    EXPECT_EQ(1u, p->retainCount());
    p->release();
    EXPECT_EQ(1, deaths);
}

TEST(ObjectLifetime, ContainersRetainAndReleaseTheirMembers) {
    int deaths = 0;
    // The manager's base pool lives for the process: counted before, not as a leak.
    CCPoolManager* pools = CCPoolManager::sharedPoolManager();
    const int before = CCObject::liveObjectCount();
    {
        pools->push();
        CCArray* array = CCArray::create();
        CCDictionary* dict = CCDictionary::create();
        Probe* p = new Probe(&deaths);
        array->addObject(p);
        dict->setObject(p, "k");
        dict->setObject(p, "k");   // replacing with itself keeps it alive
        // One reference from new, plus one each from the array and the dictionary, minus this
        // release, gives 2.
        p->release();
        EXPECT_EQ(2u, p->retainCount());
        array->removeObject(p);
        EXPECT_EQ(0, deaths);
        // Draining destroys the array and the dictionary. The dictionary held the last reference,
        // so the probe dies here.
        pools->pop();
    }
    EXPECT_EQ(1, deaths);
    EXPECT_EQ(before, CCObject::liveObjectCount());
}

TEST(Containers, ArrayOperations) {
    CCPoolManager::sharedPoolManager()->push();
    CCArray* a = CCArray::create();
    CCString* s1 = CCString::create("a");
    CCString* s2 = CCString::create("b");
    CCString* s3 = CCString::create("c");
    a->addObject(s1);
    a->addObject(s3);
    a->insertObject(s2, 1);
    ASSERT_EQ(3u, a->count());
    EXPECT_EQ(s2, a->objectAtIndex(1));
    // An index past the end yields null rather than failing.
    EXPECT_EQ(nullptr, a->objectAtIndex(9));
    // The order goes a, b, c, then c, b, a after the exchange, and back to a, b, c after the
    // reverse.
    a->exchangeObjectAtIndex(0, 2);
    EXPECT_EQ(s3, a->objectAtIndex(0));
    a->reverseObjects();
    EXPECT_EQ(s1, a->objectAtIndex(0));
    std::string joined;
    CCObject* o = nullptr;
    CCARRAY_FOREACH(a, o) { joined += static_cast<CCString*>(o)->getCString(); }
    EXPECT_EQ("abc", joined);
    a->removeObjectAtIndex(7);   // out of range: nothing happens
    EXPECT_EQ(3u, a->count());
    CCPoolManager::sharedPoolManager()->pop();
}

TEST(Containers, DictionaryKeepsInsertionOrderAndKinds) {
    CCPoolManager::sharedPoolManager()->push();
    CCDictionary* d = CCDictionary::create();
    d->setObject(CCString::create("1"), "one");
    d->setObject(CCString::create("2"), "two");
    d->setObject(CCString::create("3"), 3);   // wrong key kind: ignored
    EXPECT_EQ(2u, d->count());
    EXPECT_STREQ("2", d->valueForKey("two")->getCString());
    // A missing key still returns a string object, whose text is empty.
    EXPECT_STREQ("", d->valueForKey("none")->getCString());
    std::string keys;
    CCDictElement* e = nullptr;
    CCDICT_FOREACH(d, e) { keys += e->getStrKey(); }
    EXPECT_EQ("onetwo", keys);
    d->removeObjectForKey("one");
    EXPECT_EQ(nullptr, d->objectForKey("one"));
    CCPoolManager::sharedPoolManager()->pop();
}

TEST(Containers, StringValues) {
    struct Case { const char* text; int i; bool b; };
    // intValue reads the leading number and stops at the first other character, so "-3x" gives -3.
    // In these rows boolValue is false only for "0", the empty text and "false", so "true" is true
    // although its number is 0.
    const Case cases[] = {{"12", 12, true}, {"0", 0, false}, {"", 0, false}, {"false", 0, false}, {"true", 0, true}, {"-3x", -3, true}};
    for (const Case& c : cases) {
        CCString s(c.text);
        EXPECT_EQ(c.i, s.intValue()) << c.text;
        EXPECT_EQ(c.b, s.boolValue()) << c.text;
    }
}

}  // namespace
