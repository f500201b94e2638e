// Result codes of the drawing kit. The numbers are fixed: the system's modules compare against them
// and pass them across module boundaries as plain integers. (eDuplicateKey, eInvalidIndex and eUserBreak
// are numbers of this kit only; nothing outside compares against them.)
#pragma once

enum OdResult : int {
  eOk = 0,
  eMakeMeProxy = 1,
  eNotImplementedYet = 3,
  eNotApplicable = 4,
  eInvalidInput = 5,
  eOutOfMemory = 9,
  eNoDeviceSettings = 16,  // the printer information has no printer settings to work with
  eInvalidResBufType = 18,
  eNullObjectPointer = 20,
  eNullObjectId = 21,
  eKeyNotFound = 26,
  eDuplicateKey = 27,
  eDegenerateGeometry = 28,
  eCantOpenFileWithName = 30,
  eInvalidExtents = 35,
  eWrongObjectType = 39,
  eCantOpenFile = 48,
  eNotThatKindOfClass = 63,
  eInvalidResBuf = 68,
  eBadDxfSequence = 69,
  eWasErased = 88,
  eWasPermanentlyErased = 89,
  eWasOpenForRead = 90,
  eWasOpenForWrite = 91,
  eWasOpenForUndo = 92,
  eWasOpenForNotify = 94,
  eInvalidIndex = 100,
  eInvalidDictionary = 121,
  eGeneralModelingFailure = 144,
  eNoTangent = 149,
  eOutOfRange = 189,
  eWrongSubentityType = 189,  // the number the sub-entity protocol names
  eNotInitializedYet = 255,
  eUserBreak = 300,
  eExtendedError = 313,
  eChangeRefused = 353,
};

class OdString;
