// 3D faces, leaders and raster images with their definitions.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbFace.h"
#include "DbFile.h"
#include "DbLeader.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbRasterImage.h"
#include "DbOleFrame.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DbWipeout.h"
#include "Ge/GeExtents3d.h"
#include "GiRecorder.h"
#include "file_test_util.h"
#include "ge_test_util.h"

// Builds 3D faces, leaders, raster images and wipeouts through their setters, then checks what
// they draw, explode into, report as extents and keep through DXF. The round trips append an
// entity to model space, keep only its handle, let the pointers go, save the database to text and
// look the handle up in the database loaded from it. Drawing is checked through a recorder whose
// records hold the drawn points in order. The raster image test first writes its own files into a
// test folder, because the definition takes the picture size from disk.
TEST(EntFace, EdgesCornersDrawingAndExplode) {
  OdDbFacePtr f = OdDbFace::createObject();
  const OdGePoint3d corners[4] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 1}, {4, 3, 1}};  // a triangle
  for (OdUInt16 i = 0; i < 4; ++i) ASSERT_EQ(f->setVertexAt(i, corners[i]), eOk);
  OdGePoint3d p;
  // Four corners and four edges make 4 the first index out of range. These calls report it by
  // status and do not throw.
  EXPECT_EQ(f->getVertexAt(4, p), eInvalidIndex);
  EXPECT_EQ(f->setVertexAt(4, p), eInvalidIndex);
  EXPECT_EQ(f->makeEdgeInvisibleAt(4), eInvalidIndex);
  // Starting from false, the true expected below can only come from the call having written it.
  bool visible = false;
  EXPECT_EQ(f->isEdgeVisibleAt(0, visible), eOk);
  EXPECT_TRUE(visible);
  ASSERT_EQ(f->makeEdgeInvisibleAt(0), eOk);
  f->isEdgeVisibleAt(0, visible);
  EXPECT_FALSE(visible);
  // Drawn and exploded: edges 1 and 3 (edge 0 hidden, edge 2 has no length), as markers 2 and 4.
  OdGiRecorder rec;
  f->subWorldDraw(rec.worldDraw());
  ASSERT_EQ(rec.records().size(), 2u);
  // Edge i runs from corner i to the next one, and edge 3 closes back to corner 0. So the first
  // record starts at corners[1] and the last one ends at corners[0].
  EXPECT_TRUE(near3(rec.records()[0].points[0], corners[1]));
  EXPECT_TRUE(near3(rec.records()[1].points[1], corners[0]));
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(f->explode(pieces), eOk);
  // Explode follows the same rule as drawing: of four edges, the hidden one and the one without
  // length give no piece.
  EXPECT_EQ(pieces.size(), 2u);
  f->makeEdgeVisibleAt(0);
  f->isEdgeVisibleAt(0, visible);
  EXPECT_TRUE(visible);
}

TEST(EntFace, DxfTriangleOfThreeCornersAndHiddenEdges) {
  // The text gives corners 10, 11 and 12 but no group 13, and its flags group 70 holds 5.
  const std::string text =
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\n3DFACE\n  5\n40\n  8\n0\n100\nAcDbEntity\n100\nAcDbFace\n"
      " 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n2\n 70\n5\n"
      "  0\nENDSEC\n  0\nEOF\n";
  OdDbDatabasePtr db = odDbLoadDxf(text.data(), text.size());
  // Handles in DXF are hexadecimal, so the "40" under group 5 is 0x40 here.
  OdDbFacePtr f = db->getOdDbObjectId(OdDbHandle(0x40)).safeOpenObject();
  OdGePoint3d p;
  f->getVertexAt(3, p);
  // With no fourth corner in the text, the reader repeats the third one, (0, 1, 2), which makes
  // the face a triangle.
  EXPECT_EQ(p, OdGePoint3d(0, 1, 2));
  bool hidden[4];
  for (OdUInt16 i = 0; i < 4; ++i) {
    bool v = false;
    f->isEdgeVisibleAt(i, v);
    hidden[i] = !v;
  }
  // Bit i of group 70 hides edge i: 5 is 1 + 4, so edges 0 and 2 are hidden and 1 and 3 stay
  // visible.
  EXPECT_TRUE(hidden[0] && !hidden[1] && hidden[2] && !hidden[3]);
}

TEST(EntLeader, PathArrowheadAnnotationAndStyle) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbLeaderPtr l = OdDbLeader::createObject();
  l->setDatabaseDefaults(db);
  l->appendVertex(OdGePoint3d(0, 0, 0));
  l->appendVertex(OdGePoint3d(10, 0, 0));
  l->appendVertex(OdGePoint3d(20, 10, 0));
  // Three vertices make 3 one past the end. The setter refuses it and does not append.
  EXPECT_FALSE(l->setVertexAt(3, OdGePoint3d()));
  // The division gives infinity. A vertex that is not finite is refused, and the count below stays
  // at 3.
  EXPECT_FALSE(l->appendVertex(OdGePoint3d(1.0 / 0.0, 0, 0)));
  EXPECT_EQ(l->numVertices(), 3);
  // vertexAt returns the point itself and has no status to give back, so a bad index throws.
  EXPECT_THROW(l->vertexAt(3), OdError);
  // Straight: the vertices and the arrowhead, a filled triangle of the metric 2.5 pointing at vertex 0.
  OdGiRecorder rec;
  l->subWorldDraw(rec.worldDraw());
  ASSERT_EQ(rec.records().size(), 2u);
  EXPECT_EQ(rec.records()[0].points.size(), 3u);
  ASSERT_EQ(rec.records()[1].kind, OdGiRecord::kPolygon);
  EXPECT_TRUE(near3(rec.records()[1].points[0], OdGePoint3d(0, 0, 0)));
  // The first segment runs along +x from vertex 0, so the base of the arrowhead lies one arrow
  // length along it, at x = 2.5.
  EXPECT_NEAR(rec.records()[1].points[1].x, 2.5, 1e-12);
  OdGeExtents3d ext;
  ASSERT_EQ(l->getGeomExtents(ext), eOk);
  // No vertex lies below y = 0, so the lowest point comes from the arrowhead. Its half width is a
  // sixth of its length: 2.5 / 6 is about 0.417.
  EXPECT_NEAR(ext.minPoint().y, -2.5 / 6.0, 1e-12);
  // Splined: a curve through every vertex; without the arrowhead only the curve.
  l->setToSplineLeader();
  l->disableArrowHead();
  // The two records of the straight leader would otherwise still be counted below.
  rec.clear();
  l->subWorldDraw(rec.worldDraw());
  ASSERT_EQ(rec.records().size(), 1u);
  const auto& curve = rec.records()[0].points;
  EXPECT_GT(curve.size(), 3u);
  // Each drawn point is compared with each of the three vertices. One hit per vertex gives 3; a
  // vertex drawn twice would give 4.
  int through = 0;
  for (const OdGePoint3d& q : curve)
    for (int i = 0; i < 3; ++i) through += q.isEqualTo(l->vertexAt(i)) ? 1 : 0;
  EXPECT_EQ(through, 3);
  // The annotation's type follows the object.
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbTextPtr t = OdDbText::createObject();
  t->setDatabaseDefaults(db);
  OdDbObjectId textId = ms->appendOdDbEntity(t);
  l->attachAnnotation(textId);
  // A single-line text is classed as kMText too: the enumerator covers both kinds of text.
  EXPECT_EQ(l->annoType(), OdDbLeader::kMText);
  // The id names a block table record and not an insert of it, and is still classed as a block
  // reference.
  l->attachAnnotation(db->getModelSpaceId());
  EXPECT_EQ(l->annoType(), OdDbLeader::kBlockRef);
  l->detachAnnotation();
  EXPECT_EQ(l->annoType(), OdDbLeader::kNoAnno);
  // Detaching clears the id as well as the type, so the two never disagree.
  EXPECT_TRUE(l->annotationObjId().isNull());
}

// Other readers know only an entity as the annotation (340); a block record a client named survives the
// round trip in a group they pass over.
TEST(EntLeader, DxfKeepsStyleByNameAndEitherAnnotation) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId style;
  {
    // The braces close the style table and the new record before the leaders refer to the style.
    // Only the id is carried out.
    OdDbSymbolTablePtr styles = db->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbDimStyleTableRecordPtr r = OdDbDimStyleTableRecord::createObject();
    r->setName(OdString(u"Rebar"));
    r->setDimasz(4.0);
    style = styles->add(r);
  }
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbTextPtr t = OdDbText::createObject();
  t->setDatabaseDefaults(db);
  t->setTextString(OdString(u"Ø12"));
  OdDbObjectId textId = ms->appendOdDbEntity(t);
  OdDbLeaderPtr withText = OdDbLeader::createObject(), withBlock = OdDbLeader::createObject();
  for (OdDbLeader* l : {withText.get(), withBlock.get()}) {
    l->setDatabaseDefaults(db);
    l->appendVertex(OdGePoint3d(0, 0, 0));
    l->appendVertex(OdGePoint3d(5, 5, 0));
    l->setDimensionStyle(style);
  }
  withText->attachAnnotation(textId);
  withBlock->attachAnnotation(db->getModelSpaceId());  // a record, as an automation client names it
  // Object ids belong to one database, while handles are written to the file. The handles are what
  // finds the same leaders after loading.
  const OdDbHandle a = ms->appendOdDbEntity(withText).getHandle(), b = ms->appendOdDbEntity(withBlock).getHandle();
  // The space and both leaders were being written to; they are let go before the database is
  // saved.
  ms.release();
  withText.release();
  withBlock.release();
  const std::string dxf = odDbSaveDxf(db);
  OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size());
  OdDbLeaderPtr l1 = back->getOdDbObjectId(a).safeOpenObject();
  OdDbLeaderPtr l2 = back->getOdDbObjectId(b).safeOpenObject();
  // The ids come from two databases, so the comparison goes through their handles.
  EXPECT_EQ(l1->dimensionStyle().getHandle(), style.getHandle());
  EXPECT_EQ(l1->annotationObjId().getHandle(), textId.getHandle());
  EXPECT_EQ(l1->annoType(), OdDbLeader::kMText);
  // Both ids belong to the loaded database here, so they can be compared directly: the reference
  // must lead to its model space and not to the one it was saved from.
  EXPECT_EQ(l2->annotationObjId(), back->getModelSpaceId());
  EXPECT_EQ(l2->annoType(), OdDbLeader::kBlockRef);
  // A second trip shows that what the reader restored is enough for the writer to write the block
  // annotation again.
  const std::string again = odDbSaveDxf(back);
  OdDbDatabasePtr third = odDbLoadDxf(again.data(), again.size());
  EXPECT_EQ(OdDbLeaderPtr(third->getOdDbObjectId(b).safeOpenObject())->annotationObjId(), third->getModelSpaceId());
  // Group 340 names only the text.
  const std::string space = narrow(db->getModelSpaceId().getHandle().ascii());
  EXPECT_EQ(dxf.find("\r\n340\r\n" + space + "\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("\r\n340\r\n" + narrow(textId.getHandle().ascii()) + "\r\n"), std::string::npos);
  expectEzdxfAuditClean(db, "leader_dxf", "leaders.dxf");
  OdGeExtents3d ext;
  ASSERT_EQ(l1->getGeomExtents(ext), eOk);
  // The extents stay those of the path. An arrowhead of length 4 on the 45 degree segment has its
  // base near x = 2.83, and its half width of 0.67 moves the corners by only 0.47 in x, well
  // within 0 to 5.
  EXPECT_NEAR(ext.minPoint().x, 0.0, 1e-12);
  EXPECT_NEAR(ext.maxPoint().x, 5.0, 1e-12);
}

TEST(EntLeader, HookLineDirectionAndArrowSizeAreKept) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbObjectId style;
  {
    OdDbSymbolTablePtr styles = db->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbDimStyleTableRecordPtr r = OdDbDimStyleTableRecord::createObject();
    r->setName(OdString(u"Hooked"));
    r->setDimasz(0.5);
    // The leader's arrow size is the style's dimasz times its dimscale: 0.5 * 4.0 = 2.0. Before
    // this style is set the leader reports 2.5, so the two sources can be told apart.
    r->setDimscale(4.0);
    style = styles->add(r);
  }
  OdDbLeaderPtr leader = OdDbLeader::createObject();
  leader->setDatabaseDefaults(db);
  EXPECT_FALSE(leader->hasHookLine());
  EXPECT_EQ(leader->annotationXDir(), OdGeVector3d::kXAxis);
  EXPECT_DOUBLE_EQ(leader->dimasz(), 2.5);
  leader->appendVertex(OdGePoint3d(0, 0, 0));
  leader->appendVertex(OdGePoint3d(5, 5, 0));
  leader->setDimensionStyle(style);
  // The first argument turns the hook line on; the second says whether it runs along the
  // annotation's x direction. Giving them different values shows up a reader or writer that swaps
  // them.
  leader->setHookLine(true, false);
  EXPECT_DOUBLE_EQ(leader->dimasz(), 2.0);
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbHandle h = ms->appendOdDbEntity(leader).getHandle();
  ms.release();

  // The DWG stream, and the stream before the hook line was filed (version 1: none).
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  leader->dwgOutFields(filer);
  // One filer is both written and read, so its position has to go back to the start first.
  filer->rewind();
  OdDbLeaderPtr read = OdDbLeader::createObject();
  ASSERT_EQ(read->dwgInFields(filer), eOk);
  EXPECT_TRUE(read->hasHookLine());
  EXPECT_FALSE(read->isHookLineOnXDir());
  OdDbMemoryFilerPtr old = OdDbMemoryFiler::createObject();
  // The qualified call writes the entity part alone. The unqualified one would add the leader's
  // current fields, and the older layout is spelled out by hand below.
  leader->OdDbEntity::dwgOutFields(old);
  // The reader takes fields by position, so everything from this version number on must keep
  // exactly this order and these types.
  old->wrInt16(1);
  // The vertex count comes first and must match the points that follow, here two.
  old->wrInt32(2);
  old->wrPoint3d(OdGePoint3d(0, 0, 0));
  old->wrPoint3d(OdGePoint3d(5, 5, 0));
  // The second of the four vectors is the annotation's x direction. It is set to the y axis
  // because a new leader already has the x axis, and a value that was not read would go unnoticed.
  for (const OdGeVector3d& v : {OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, OdGeVector3d(), OdGeVector3d()}) old->wrVector3d(v);
  old->wrBool(true);
  old->wrBool(false);
  old->wrInt16(OdDbLeader::kNoAnno);
  old->wrDouble(0.0);
  old->wrDouble(0.0);
  old->wrHardPointerId(style);
  old->wrSoftPointerId(OdDbObjectId());
  old->rewind();
  OdDbLeaderPtr older = OdDbLeader::createObject();
  ASSERT_EQ(older->dwgInFields(old), eOk);
  EXPECT_EQ(older->numVertices(), 2);
  EXPECT_EQ(older->annotationXDir(), OdGeVector3d::kYAxis);
  // The stream ends without a hook line field, so the reader has to go by the version and leave
  // the flag off.
  EXPECT_FALSE(older->hasHookLine());
  leader.release();

  // DXF: 75 the hook line, 74 its direction.
  const std::string dxf = odDbSaveDxf(db);
  // The pattern allows padding before codes and values but wants the two groups next to each
  // other, with 74 as 0 and 75 as 1.
  EXPECT_TRUE(std::regex_search(dxf, std::regex("\r\n *74\r\n *0\r\n *75\r\n *1\r\n")));
  OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size());
  OdDbLeaderPtr l = back->getOdDbObjectId(h).safeOpenObject();
  EXPECT_TRUE(l->hasHookLine());
  EXPECT_FALSE(l->isHookLineOnXDir());
  // The size is worked out again from the loaded style, so both its dimasz and its dimscale must
  // have survived.
  EXPECT_DOUBLE_EQ(l->dimasz(), 2.0);
}

TEST(EntRasterImage, PlacementSizeDisplayAndItsDefinition) {
  OdDbDatabasePtr db = OdDbDatabase::create();
  const std::filesystem::path folder = fileTestFolder("raster_image");
  // The first 24 bytes of a PNG of 640 x 480 are all the definition reads.
  const unsigned char png[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 0x02, 0x80, 0, 0, 0x01, 0xE0};
  // Binary mode keeps the line end bytes of the header as they are. The stream is a temporary that
  // closes at the end of the statement, so the bytes are on disk before load() runs.
  std::ofstream(folder / "plan.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
  // The text is longer than the 24 bytes the definition reads, so it is refused for its content
  // and not for its length.
  std::ofstream(folder / "notes.txt") << "not a picture, long enough to be read as one";
  OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
  def->setSourceFileName(OdString((folder / "missing.png").string().c_str()));
  // A file that cannot be opened and a file that is no picture give different results, and neither
  // leaves the definition loaded.
  EXPECT_EQ(def->load(), eCantOpenFile);
  def->setSourceFileName(OdString((folder / "notes.txt").string().c_str()));
  EXPECT_EQ(def->load(), eInvalidInput);
  EXPECT_FALSE(def->isLoaded());
  def->setSourceFileName(OdString((folder / "plan.png").string().c_str()));
  ASSERT_EQ(def->load(), eOk);
  EXPECT_EQ(def->size(), OdGeVector2d(640, 480));
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr images = OdDbDictionary::createObject();
  nod->setAt(OdString(u"ACAD_IMAGE_DICT"), images);
  // The dictionary entry makes the definition part of the database and gives it the id by which
  // the image refers to it.
  OdDbObjectId defId = images->setAt(OdString(u"plan"), def);
  def.release();

  OdDbRasterImagePtr image = OdDbRasterImage::createObject();
  image->setDatabaseDefaults(db);
  image->setImageDefId(defId);
  // The image has no size of its own yet and reports the definition's, in pixels.
  EXPECT_EQ(image->imageSize(), OdGeVector2d(640, 480));
  EXPECT_FALSE(image->setOrientation(OdGePoint3d(), OdGeVector3d(2, 0, 0), OdGeVector3d(4, 0, 0)));  // parallel
  // The vectors span the whole picture, not one pixel: 64 units over 640 pixels is 0.1 a pixel,
  // and so is 48 over 480.
  ASSERT_TRUE(image->setOrientation(OdGePoint3d(1, 2, 0), OdGeVector3d(64, 0, 0), OdGeVector3d(0, 48, 0)));
  EXPECT_TRUE(image->isSetDisplayOpt(OdDbRasterImage::kShow));
  image->setDisplayOpt(OdDbRasterImage::kShow, false);
  EXPECT_FALSE(image->isSetDisplayOpt(OdDbRasterImage::kShow));
  OdGeExtents3d ext;
  ASSERT_EQ(image->getGeomExtents(ext), eOk);
  // The far corner is the origin plus both vectors: (1 + 64, 2 + 48) = (65, 50).
  EXPECT_EQ(ext.maxPoint(), OdGePoint3d(65, 50, 0));
  OdGiRecorder rec;
  image->subWorldDraw(rec.worldDraw());
  // Display is switched off above, yet the frame is still drawn and is the only record.
  ASSERT_EQ(rec.records().size(), 1u);
  EXPECT_EQ(rec.records()[0].points.size(), 5u);  // the closed frame
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbHandle h = ms->appendOdDbEntity(image).getHandle();
  ms.release();
  image.release();

  // The format keeps u and v per pixel; read back they are whole again.
  const std::string dxf = odDbSaveDxf(db);
  // Group 11 starts with the x of u for one pixel: 64 / 640 = 0.1.
  EXPECT_NE(dxf.find(" 11\r\n0.1\r\n"), std::string::npos);
  OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size());
  OdDbRasterImagePtr read = back->getOdDbObjectId(h).safeOpenObject();
  OdGePoint3d origin;
  OdGeVector3d u, v;
  read->getOrientation(origin, u, v);
  // The reader multiplies by the pixel counts again: 0.1 * 640 = 64, and likewise 48 for v.
  EXPECT_TRUE(near3(u, OdGeVector3d(64, 0, 0)));
  EXPECT_TRUE(near3(v, OdGeVector3d(0, 48, 0)));
  EXPECT_FALSE(read->isSetDisplayOpt(OdDbRasterImage::kShow));
  EXPECT_TRUE(read->clipBoundary().isEmpty());
  OdDbRasterImageDefPtr readDef = read->imageDefId().safeOpenObject();
  EXPECT_EQ(readDef->sourceFileName(), OdString((folder / "plan.png").string().c_str()));
  EXPECT_EQ(readDef->size(), OdGeVector2d(640, 480));

  // A clip rectangle of the top left quarter, in pixels from the top left corner, in world coordinates.
  read->upgradeOpen();
  OdGePoint2dArray quarter;
  // Whole numbers are pixel centres, so the picture's corner is at -0.5. From there to 319.5 is
  // 320 pixels, half of 640, and to 239.5 is 240, half of 480.
  quarter.append(OdGePoint2d(-0.5, -0.5));
  quarter.append(OdGePoint2d(319.5, 239.5));
  ASSERT_EQ(read->setClipBoundary(OdDbRasterImage::kRect, quarter), eOk);
  OdGePoint3dArray boundary;
  read->getVertices(boundary);
  // Pixel rows count downwards while v points up. The top is y = 2 + 48 = 50, 240 rows of 0.1 take
  // it down to 26, and 320 columns take x from 1 to 33. The two corners given become four, with
  // the first repeated to close the outline.
  const OdGePoint3d expected[] = {{1, 50, 0}, {33, 50, 0}, {33, 26, 0}, {1, 26, 0}, {1, 50, 0}};
  ASSERT_EQ(boundary.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(near3(boundary[i], expected[i])) << i;
}

TEST(EntRasterImage, BoundariesInWorldCoordinatesAndWipeoutsOfAnArea) {
  // Without a clip boundary the frame, closed.
  OdDbRasterImagePtr image = OdDbRasterImage::createObject();
  ASSERT_TRUE(image->setOrientation(OdGePoint3d(1, 2, 0), OdGeVector3d(4, 0, 0), OdGeVector3d(0, 2, 0)));
  OdGePoint3dArray v;
  image->getVertices(v);
  // The outline starts at the origin, goes along u, then v, and repeats the first point. No
  // definition is needed for it.
  const std::vector<OdGePoint3d> frame = {{1, 2, 0}, {5, 2, 0}, {5, 4, 0}, {1, 4, 0}, {1, 2, 0}};
  EXPECT_EQ(std::vector<OdGePoint3d>(v.begin(), v.end()), frame);

  // A wipeout of a triangle in the xy plane: the frame spans its extents, the boundary is the triangle.
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbWipeoutPtr w = OdDbWipeout::createObject();
  w->setDatabaseDefaults(db);
  OdGePoint2dArray area;
  area.append(OdGePoint2d(0, 0));
  area.append(OdGePoint2d(10, 0));
  area.append(OdGePoint2d(10, 5));
  ASSERT_EQ(w->setFrom(area, OdGeVector3d::kZAxis), eOk);
  w->getVertices(v);
  // The array still held the five points of the image's frame, so a size of 4 also shows that
  // getVertices replaces what it is given: three corners and the closing point.
  ASSERT_EQ(v.size(), 4u);
  EXPECT_TRUE(near3(v[0], OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(near3(v[1], OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(near3(v[2], OdGePoint3d(10, 5, 0)));
  EXPECT_TRUE(near3(v[3], OdGePoint3d(0, 0, 0)));
  // Refused, nothing changed: too few points, no extent, a zero normal.
  OdGePoint2dArray two = area, flat;
  two.pop_back();
  flat.append(OdGePoint2d(0, 0));
  flat.append(OdGePoint2d(1, 0));
  // Three points are enough in number, but all lie on y = 0, so the area has no height.
  flat.append(OdGePoint2d(2, 0));
  EXPECT_EQ(w->setFrom(two, OdGeVector3d::kZAxis), eInvalidInput);
  EXPECT_EQ(w->setFrom(flat, OdGeVector3d::kZAxis), eInvalidInput);
  EXPECT_EQ(w->setFrom(area, OdGeVector3d()), eInvalidInput);
  w->getVertices(v);
  EXPECT_EQ(v.size(), 4u);

  // Through a drawing file it stays a wipeout with its boundary.
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbHandle h = ms->appendOdDbEntity(w).getHandle();
  ms.release();
  w.release();
  const std::string dxf = odDbSaveDxf(db);
  EXPECT_NE(dxf.find("WIPEOUT"), std::string::npos);
  EXPECT_NE(dxf.find("AcDbWipeout"), std::string::npos);
  OdDbDatabasePtr back = odDbLoadDxf(dxf.data(), dxf.size());
  // The cast gives null if the handle now leads to another class, such as a plain raster image,
  // and the check below stops the test before the pointer is used.
  OdDbWipeoutPtr read = OdDbWipeout::cast(back->getOdDbObjectId(h).safeOpenObject().get());
  ASSERT_FALSE(read.isNull());
  read->getVertices(v);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_TRUE(near3(v[2], OdGePoint3d(10, 5, 0)));

  // The OLE frame of current drawings is a class of its own under the OLE frame.
  EXPECT_TRUE(OdDbOle2Frame::desc()->isDerivedFrom(OdDbOleFrame::desc()));
  EXPECT_EQ(OdDbOle2Frame::desc()->dxfName(), u"OLE2FRAME");
}
