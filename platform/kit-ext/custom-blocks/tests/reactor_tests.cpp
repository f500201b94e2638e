// The module's reactors: recording modified networks per database and evaluating them again when a
// transaction ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "DbAssoc2dConstraintGroup.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "PvAssocActionPE.h"
#include "PvCustomBlocksReactors.h"

namespace {

typedef OdGePoint3d P;

// An action whose evaluation fails, or succeeds, as asked: the network that owns it stays out of date.
struct TestActionPE : AssocActionPE {
  OdDbAssocStatus result = kIsUpToDateAssocStatus;
  int runs = 0;
  void evaluate(OdDbAssocAction* action) override {
    ++runs;
    if (result != kIsUpToDateAssocStatus) action->setStatus(result, false, false);
  }
};

class ReactorTest : public ::testing::Test {
protected:
  OdStaticRxObject<PvEditorReactor> editor;
  OdStaticRxObject<TestActionPE> pe;
  PvTransactionReactor& tr = editor.transactionReactor;
  std::map<const OdDbDatabase*, OdDbObjectIdArray>& pending = editor.transactionReactor.databaseReactor.pendingNetworks;
  OdDbDatabasePtr db;

  void SetUp() override {
    odrxEvent()->addReactor(&editor);
    db = OdDbDatabase::create();
    OdDbAssocAction::desc()->addX(AssocActionPE::desc(), &pe);
  }
  void TearDown() override {
    OdDbAssocAction::desc()->delX(AssocActionPE::desc());
    db = nullptr;
    odrxEvent()->removeReactor(&editor);
  }

  // A network owning one plain action; both up to date.
  OdDbObjectId network(OdDbObjectId* actionId = nullptr) {
    OdDbAssocNetworkPtr n = OdDbAssocNetwork::createObject();
    db->addOdDbObject(n.get());
    OdDbAssocActionPtr a = OdDbAssocAction::createObject();
    db->addOdDbObject(a.get());
    n->addAction(a.get());
    if (actionId) *actionId = a->objectId();
    return n->objectId();
  }
  // Marks the action changed, which marks and records its network.
  void change(const OdDbObjectId& actionId) {
    OdDbAssocActionPtr a = actionId.safeOpenObject(OdDb::kForWrite);
    a->setStatus(kChangedDirectlyAssocStatus);
  }
  OdDbAssocStatus status(const OdDbObjectId& id) {
    OdDbAssocActionPtr a = id.safeOpenObject();
    return a->status();
  }
  OdDbObjectIdArray recorded() { return pending.count(db.get()) ? pending[db.get()] : OdDbObjectIdArray(); }
};

TEST_F(ReactorTest, RecordsEachModifiedNetworkOnceAndNothingElse) {
  OdDbObjectId a1, a2;
  const OdDbObjectId n1 = network(&a1);
  const OdDbObjectId n2 = network(&a2);
  EXPECT_TRUE(pending.count(db.get())) << "an entry from the database's construction";
  EXPECT_TRUE(recorded().empty()) << "adding networks is no modification of them yet";
  change(a1);
  change(a1);
  {
    OdDbAssocNetworkPtr n = n1.safeOpenObject(OdDb::kForWrite);
    n->setStatus(kChangedDirectlyAssocStatus);
  }
  change(a2);
  OdDbLinePtr line = OdDbLine::createObject();
  db->addOdDbObject(line.get());
  line = nullptr;
  EXPECT_EQ(recorded(), OdDbObjectIdArray({n1, n2}));
  // Null arguments are ignored.
  tr.databaseReactor.objectModified(nullptr, nullptr);
  editor.databaseConstructed(nullptr);
  editor.databaseToBeDestroyed(nullptr);
  EXPECT_EQ(recorded().size(), 2u);
}

TEST_F(ReactorTest, AChangeByUndoIsNotRecorded) {
  OdDbObjectId a;
  const OdDbObjectId n = network(&a);
  db->startUndoRecord();
  change(a);
  ASSERT_EQ(recorded(), OdDbObjectIdArray({n}));
  pending[db.get()].clear();
  db->undo();
  EXPECT_EQ(status(n), kIsUpToDateAssocStatus) << "the undo ran";
  EXPECT_TRUE(recorded().empty());
}

TEST_F(ReactorTest, TransactionEndEvaluatesRecordedNetworksOnce) {
  OdDbObjectId a1, a2;
  const OdDbObjectId n1 = network(&a1);
  const OdDbObjectId n2 = network(&a2);
  change(a1);
  change(a2);
  tr.transactionEnded(db.get());
  EXPECT_EQ(pe.runs, 2);
  EXPECT_EQ(status(n1), kIsUpToDateAssocStatus);
  EXPECT_EQ(status(a2), kIsUpToDateAssocStatus);
  EXPECT_FALSE(tr.evaluating);
  // Evaluating modified the networks, which recorded them again; they are up to date, so the next
  // end evaluates nothing.
  tr.transactionEnded(db.get());
  EXPECT_EQ(pe.runs, 2);
  const auto& lines = PvDebugLines();
  EXPECT_EQ(lines.back(), "PvTransactionReactor::transactionEnded\n");
}

TEST_F(ReactorTest, ANotificationDuringAnEvaluationOnlyTraces) {
  OdDbObjectId a1;
  network(&a1);
  change(a1);
  const std::size_t before = PvDebugLines().size();
  tr.evaluating = true;
  tr.transactionEnded(db.get());
  tr.endCalledOnOutermostTransaction(db.get());
  tr.evaluating = false;
  EXPECT_EQ(pe.runs, 0);
  EXPECT_EQ(recorded().size(), 1u);
  const auto& lines = PvDebugLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(lines.size() > before || lines.size() == 64u);
  EXPECT_EQ(lines[lines.size() - 2], "PvTransactionReactor::transactionEnded\n");
  EXPECT_EQ(lines.back(), "PvTransactionReactor::endCalledOnOutermostTransaction\n");
}

// A recorded object that is no network raises the kit's error, and re-evaluation goes on working.
TEST_F(ReactorTest, AnObjectThatIsNoNetworkFailsOnceAndLeavesTheReactorWorking) {
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId lineId = db->addOdDbObject(line.get());
  line = nullptr;
  for (bool outermost : {false, true}) {
    pending[db.get()] = OdDbObjectIdArray({lineId});
    try {
      outermost ? tr.endCalledOnOutermostTransaction(db.get()) : tr.transactionEnded(db.get());
      ADD_FAILURE() << "no error";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eNotThatKindOfClass);
    }
    EXPECT_FALSE(tr.evaluating) << outermost;
    OdDbObjectPtr again = lineId.safeOpenObject(OdDb::kForWrite);  // released: opens for write
    again = nullptr;
    OdDbObjectId a;
    const OdDbObjectId n = network(&a);
    pending[db.get()].clear();
    change(a);
    outermost ? tr.endCalledOnOutermostTransaction(db.get()) : tr.transactionEnded(db.get());
    EXPECT_EQ(status(n), kIsUpToDateAssocStatus) << outermost;
  }
}

// A network that stays out of date records itself again in every pass: the loop stops and the
// network waits for the next transaction.
TEST_F(ReactorTest, ANetworkThatStaysOutOfDateEndsTheLoop) {
  OdDbObjectId a;
  const OdDbObjectId n = network(&a);
  pe.result = kFailedToEvaluateAssocStatus;
  change(a);
  tr.transactionEnded(db.get());
  EXPECT_LE(pe.runs, 2);
  EXPECT_NE(status(n), kIsUpToDateAssocStatus);
  EXPECT_EQ(recorded(), OdDbObjectIdArray({n}));
  EXPECT_FALSE(tr.evaluating);
}

// A second pass runs on what the first recorded when a network stayed out of date.
TEST_F(ReactorTest, AnotherPassRunsOnNetworksRecordedMeanwhile) {
  OdDbObjectId a1, a2;
  const OdDbObjectId n1 = network(&a1);
  const OdDbObjectId n2 = network(&a2);
  change(a1);
  // n1's action fails the first time and marks n2's action changed (which records n2).
  struct ChainPE : AssocActionPE {
    OdDbObjectId other;
    int runs = 0;
    void evaluate(OdDbAssocAction* action) override {
      if (++runs == 1) {
        action->setStatus(kFailedToEvaluateAssocStatus, false, false);
        OdDbAssocActionPtr o = other.safeOpenObject(OdDb::kForWrite);
        o->setStatus(kChangedDirectlyAssocStatus);
      }
    }
  };
  OdStaticRxObject<ChainPE> chain;
  chain.other = a2;
  OdDbAssocAction::desc()->addX(AssocActionPE::desc(), &chain);
  tr.transactionEnded(db.get());
  // The second pass's list is what the first recorded: n1 (its own evaluation modified it) and n2.
  EXPECT_EQ(chain.runs, 3);
  EXPECT_EQ(status(n1), kIsUpToDateAssocStatus);
  EXPECT_EQ(status(n2), kIsUpToDateAssocStatus);
  OdDbAssocAction::desc()->addX(AssocActionPE::desc(), &pe);
}

TEST_F(ReactorTest, OutermostEndEvaluatesTheFirstNetworkAndDropsTheOthers) {
  OdDbObjectId a[3], n[3];
  for (int i = 0; i < 3; ++i) n[i] = network(&a[i]);
  for (int i = 0; i < 3; ++i) change(a[i]);
  ASSERT_EQ(recorded().size(), 3u);
  tr.endCalledOnOutermostTransaction(db.get());
  EXPECT_EQ(pe.runs, 1);
  EXPECT_EQ(status(n[0]), kIsUpToDateAssocStatus);
  EXPECT_NE(status(n[1]), kIsUpToDateAssocStatus);
  EXPECT_NE(status(n[2]), kIsUpToDateAssocStatus);
  // The two are dropped; the evaluated one records itself again as it is released.
  EXPECT_EQ(recorded(), OdDbObjectIdArray({n[0]}));
}

TEST_F(ReactorTest, DatabasesOutsideTheReactorsLifeAreNotWatched) {
  OdDbDatabasePtr before = OdDbDatabase::create();
  odrxEvent()->removeReactor(&editor);
  OdDbDatabasePtr earlier = OdDbDatabase::create();
  odrxEvent()->addReactor(&editor);
  OdDbAssocNetworkPtr n = OdDbAssocNetwork::createObject();
  earlier->addOdDbObject(n.get());
  n->setStatus(kChangedDirectlyAssocStatus);
  n = nullptr;
  EXPECT_FALSE(pending.count(earlier.get()));
  // A destroyed database leaves no entry behind.
  EXPECT_TRUE(pending.count(before.get()));
  before = nullptr;
  const OdDbDatabase* gone = nullptr;
  for (const auto& entry : pending)
    if (entry.first != db.get()) gone = entry.first;
  EXPECT_EQ(gone, nullptr);
}

// Through the kit: a line of a constraint group lengthened inside a transaction; when the transaction
// ends the other line of the equal-length constraint has the new length.
TEST_F(ReactorTest, ATransactionCarriesAConstrainedLinesChange) {
  OdDbAssocAction::desc()->delX(AssocActionPE::desc());
  if (!PvAssocActionPE::desc()) PvAssocActionPE::rxInit();
  OdStaticRxObject<PvAssocActionPE> actionPE;
  OdDbAssoc2dConstraintGroup::desc()->addX(AssocActionPE::desc(), &actionPE);
  OdDbObjectId lines[2], groupId;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbAssoc2dConstraintGroupPtr group = OdDbAssoc2dConstraintGroup::createObject();
    groupId = db->addOdDbObject(group.get());
    OdArray<OdConstrainedGeometry*> geometries;
    const P ends[2][2] = {{P(0, 0, 0), P(4, 0, 0)}, {P(0, 2, 0), P(3, 2, 0)}};
    for (int i = 0; i < 2; ++i) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setStartPoint(ends[i][0]);
      l->setEndPoint(ends[i][1]);
      lines[i] = space->appendOdDbEntity(l.get());
      geometries.push_back(group->addConstrainedGeometry(
          newConstraintGroupNode<OdConstrainedBoundedLine>(ends[i][0], ends[i][1]).get(), lines[i]));
    }
    group->addGeometricConstraint<OdEqualLengthConstraint>(geometries);
    OdDbAssocNetworkPtr n = OdDbAssocNetwork::createObject();
    db->addOdDbObject(n.get());
    n->addAction(group.get());
  }
  db->startTransaction();
  {
    OdDbLinePtr l = lines[0].safeOpenObject(OdDb::kForWrite);
    l->setEndPoint(P(9, 0, 0));
  }
  change(groupId);
  EXPECT_EQ(recorded().size(), 1u);
  db->endTransaction();
  OdDbLinePtr other = lines[1].safeOpenObject();
  EXPECT_EQ(other->startPoint(), P(0, 2, 0));
  EXPECT_EQ(other->endPoint(), P(9, 2, 0));
  other = nullptr;
  EXPECT_EQ(status(groupId), kIsUpToDateAssocStatus);
  EXPECT_FALSE(tr.evaluating);
  OdDbAssoc2dConstraintGroup::desc()->delX(AssocActionPE::desc());
  PvAssocActionPE::rxUninit();
  OdDbAssocAction::desc()->addX(AssocActionPE::desc(), &pe);
}

}  // namespace
