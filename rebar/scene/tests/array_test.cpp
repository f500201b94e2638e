// Object arrays and their lock, the arrays of values and of vectors.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "GLArray.h"
#include "GLEntity.h"
#include "GLException.h"
#include "GLVectorArray.h"

namespace {

using namespace std::chrono_literals;

// Turns a thrown GLException into its id so that it can be compared in one line; 0 means nothing
// was thrown, and other exceptions pass through to the test.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const GLException& e) {
        return e.getId();
    }
    return 0;
}

TEST(ObjectArray, ElevenAddsAndTheEnd) {
    GLObjectArray a;
    // The index equal to the count is allowed and gives null, here 0 on an empty array; one
    // further, or a negative index, throws 1003.
    EXPECT_EQ(a.getAt(0), nullptr);
    EXPECT_EQ(errorOf([&] { a.getAt(1); }), 1003);
    EXPECT_EQ(errorOf([&] { a.getAt(-1); }), 1003);
    GLName names[11];
    for (uint32_t i = 0; i < 11; ++i) EXPECT_EQ(a.add(&names[i]), i + 1);
    // The step is 10, so the eleventh add takes the capacity from 10 to 20.
    EXPECT_EQ(a.getCapacity(), 20u);
    EXPECT_EQ(a.getAt(10), &names[10]);
    EXPECT_EQ(a.getAt(11), nullptr);
    // A null pointer is stored like any element and counts.
    EXPECT_EQ(a.add(nullptr), 12u);

    GLObjectArray copy(a), assigned;
    assigned = a;
    EXPECT_EQ(copy.getCount(), 12u);
    EXPECT_EQ(assigned.getCapacity(), 20u);
    EXPECT_EQ(assigned.getAt(3), &names[3]);
    // The names live on the stack, so the three arrays must let go of them without deleting; the
    // next check reads one to prove it.
    a.removeAll();
    copy.removeAll();
    assigned.removeAll();
    EXPECT_EQ(names[5].getNumber(), -1);  // still alive
    EXPECT_EQ(a.getGrowBy(), 10);
}

TEST(ObjectArray, DeleteAllDestroysTheElements) {
    static int alive = 0;
    struct Counted : GLName {
        Counted() { ++alive; }
        ~Counted() override { --alive; }
    };
    GLObjectArray a;
    a.setGrowBy(3);
    for (int i = 0; i < 4; ++i) a.add(new Counted);
    a.add(nullptr);
    // Four objects and a null were added; deleteAll has to cope with the null and bring the
    // counter back to 0.
    EXPECT_EQ(alive, 4);
    a.deleteAll();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(a.getCount(), 0u);
    EXPECT_EQ(a.getCapacity(), 0u);
    EXPECT_EQ(a.getGrowBy(), 3);
    a.deleteAll();  // nothing to do
}

TEST(ObjectArray, GrowthStepBelowOneIsOne) {
    GLObjectArray a;
    a.setGrowBy(0);
    EXPECT_EQ(a.getGrowBy(), 1);
    a.setGrowBy(-5);
    GLName n;
    for (int i = 0; i < 3; ++i) a.add(&n);
    // With a step of 1 the capacity follows the count exactly, whereas the unclamped -5 could not
    // have grown it.
    EXPECT_EQ(a.getCapacity(), 3u);
    GLUIntArray v(0, 0);
    for (uint32_t i = 0; i < 3; ++i) v.add(i);
    EXPECT_EQ(v.getCapacity(), 3u);
    EXPECT_EQ(*v.at(2), 2u);
    v.setGrowBy(-1);
    EXPECT_EQ(v.getGrowBy(), 1);
    GLVectorArray vectors(0, -3);
    vectors.append(GLVector(1, 2, 3));
    EXPECT_EQ(vectors.getCapacity(), 1u);
}

TEST(OpenObject, Modes) {
    GLObjectArray a;
    GLOpenObject o(&a);
    // Mode 1 reads and mode 2 writes; 0 reports success. A refused open leaves the held mode as it
    // was, which the getMode check confirms.
    EXPECT_EQ(o.open(2), 0);
    EXPECT_EQ(o.open(1), 1);  // already writing
    EXPECT_EQ(o.getMode(), 2);
    o.close();
    EXPECT_EQ(o.getMode(), 0);
    o.close();
    EXPECT_EQ(o.open(1), 0);
    EXPECT_EQ(o.open(2), 2);  // already reading
    o.close();
    GLOpenObject none(nullptr);
    EXPECT_EQ(none.open(1), 3);
    GLOpenObject odd(&a);
    EXPECT_EQ(odd.open(7), 0);  // stored, no lock taken
    // This would block for good if the object opened with mode 7 held a lock on the same array.
    GLOpenObject writer(&a, 2);
    EXPECT_EQ(writer.getMode(), 2);
}

TEST(OpenObject, TwoReadersAndAWaitingWriter) {
    GLObjectArray a;
    GLName n;
    a.add(&n);
    GLOpenObject first(&a, 1), second(&a, 1);  // two readers at once
    std::atomic<bool> written{false};
    auto writer = std::async(std::launch::async, [&] {
        a.add(&n);  // takes the write lock
        written = true;
    });
    // Gives the writer time to reach the lock, so that the reader started next really arrives
    // behind a waiting writer.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(written);
    // A waiting writer keeps new readers out.
    auto lateReader = std::async(std::launch::async, [&] { return a.getAt(0); });
    EXPECT_EQ(lateReader.wait_for(50ms), std::future_status::timeout);
    // One of two readers leaving must not let the writer in; only the second close does.
    first.close();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(written);
    second.close();
    EXPECT_EQ(writer.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(written);
    EXPECT_EQ(lateReader.get(), &n);
    EXPECT_EQ(a.getCount(), 2u);
    // A reader waits while a writer holds the array.
    GLOpenObject holder(&a, 2);
    auto reader = std::async(std::launch::async, [&] { return a.getAt(0); });
    EXPECT_EQ(reader.wait_for(50ms), std::future_status::timeout);
    // The lock has to be released before get, which would otherwise wait for a reader that cannot
    // proceed.
    holder.close();
    EXPECT_EQ(reader.get(), &n);
}

TEST(UIntArray, IndexAndCopies) {
    GLUIntArray a(16, 10);
    for (uint32_t x : {7u, 8u, 9u}) a.add(x);
    // Here the index equal to the count throws, unlike getAt of the object array.
    EXPECT_EQ(errorOf([&] { a.at(3); }), 1003);
    EXPECT_EQ(errorOf([&] { a.at(-1); }), 1003);
    *a.at(1) = 80;
    GLUIntArray copy(a);
    // The copy takes over the capacity of 16, not just the three values in use.
    EXPECT_EQ(copy.getCapacity(), 16u);
    EXPECT_EQ(copy.getData()[1], 80u);
    const uint32_t run[] = {1, 2};
    GLUIntArray fromRun(run, 2);
    EXPECT_EQ(fromRun.getCapacity(), 2u);
    EXPECT_EQ(fromRun.getGrowBy(), 10);
    fromRun = a;
    EXPECT_EQ(fromRun.getCount(), 3u);
    EXPECT_EQ(fromRun.add(5), 4u);
}

TEST(VectorArray, Growth) {
    GLVectorArray a(0, 10);
    a.insertAt(0, GLVector(1, 1, 1));
    EXPECT_EQ(a.getCapacity(), 10u);

    GLVectorArray b(3, 10);
    // The constructor reserves slots without counting them, so this reads a default vector while
    // the count is still 0.
    EXPECT_EQ(*b.at(2), GLVector());
    b.setCount(5);
    EXPECT_EQ(b.getCapacity(), 13u);
    GLVectorArray b2(3, 10);
    b2.setCount(20);
    EXPECT_EQ(b2.getCapacity(), 20u);
    EXPECT_EQ(*b2.at(19), GLVector());

    GLVector three[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    GLVectorArray c(three, 3);
    // The argument refers into the block that growing replaces, so the value must be copied before
    // the resize.
    c.insertAt(0, *c.at(2));  // an element of the array itself
    EXPECT_EQ(c.getCount(), 4u);
    EXPECT_EQ(c.getCapacity(), 13u);
    EXPECT_EQ(*c.at(0), GLVector(3, 0, 0));
    EXPECT_EQ(*c.at(1), GLVector(1, 0, 0));
    EXPECT_EQ(*c.last(), GLVector(3, 0, 0));
    EXPECT_EQ(c.append(GLVector(9, 9, 9)), 4u);

    GLVectorArray d(three, 3);
    d.append(GLVector(4, 0, 0));
    d.append(GLVector(5, 0, 0));
    // Shrinking below the count cuts the run to its first two vectors.
    d.setCapacity(2);
    EXPECT_EQ(d.getCount(), 2u);
    EXPECT_EQ(*d.at(1), GLVector(2, 0, 0));
    d.setCapacity(0);
    EXPECT_EQ(d.data(), nullptr);
}

TEST(VectorArray, Assignment) {
    GLVector three[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    GLVectorArray a(three, 3);
    GLVectorArray& self = a;
    a = self;
    EXPECT_EQ(a.getCount(), 3u);
    EXPECT_EQ(*a.at(2), GLVector(3, 0, 0));
    GLVectorArray empty(0, 4);
    a = empty;
    EXPECT_EQ(a.getCount(), 0u);
    // The block is large enough, so assignment reuses it and the capacity does not shrink.
    EXPECT_EQ(a.getCapacity(), 3u);
    EXPECT_EQ(a.getGrowBy(), 10);  // the step is not copied
    empty = GLVectorArray(three, 3);
    EXPECT_EQ(empty.getCapacity(), 3u);
    EXPECT_EQ(*empty.at(1), GLVector(2, 0, 0));
}

}  // namespace
