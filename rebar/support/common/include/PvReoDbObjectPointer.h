// Opens a drawing object by id for the length of a scope. Every failure of the open is reported through
// openStatus(), never thrown (5 for a null id or an open that answers no object, 63 for another class, else
// the kit's answer); an object of the wrong class is released at once, so a failed pointer never keeps
// anything open.
#pragma once

#include "DbObject.h"
#include "DbObjectId.h"
#include "OdError.h"
#include "OdResult.h"

template <class T>
class PvReoDbObjectPointerBase {
public:
    // How the object is opened; replaceable so that an open answering no object can be exercised.
    using OpenFunction = OdDbObjectPtr (*)(const OdDbObjectId& id, OdDb::OpenMode mode, bool openErased);

    static OdDbObjectPtr safeOpen(const OdDbObjectId& id, OdDb::OpenMode mode, bool openErased) {
        return id.safeOpenObject(mode, openErased);
    }

    PvReoDbObjectPointerBase(const OdDbObjectId& id, OdDb::OpenMode mode, bool openErased,
                             OpenFunction open = &safeOpen)
        : m_status(eOk), m_openMode(static_cast<int>(mode)) {
        if (id.isNull()) {
            m_status = eInvalidInput;  // no object to open: 5, as for an open that answers none
            return;
        }
        OdDbObjectPtr held;
        try {
            held = open(id, mode, openErased);
        } catch (const OdError& error) {
            if (error.code() != eOk) m_status = error.code();
        }
        if (m_status != eOk) return;
        if (held.isNull()) {
            m_status = eInvalidInput;
            return;
        }
        if (!held->isKindOf(T::desc())) {
            m_status = eNotThatKindOfClass;
            return;  // `held` goes here, so the kit closes the object again
        }
        m_object = static_cast<T*>(held.get());
    }

    PvReoDbObjectPointerBase(const PvReoDbObjectPointerBase&) = delete;
    PvReoDbObjectPointerBase& operator=(const PvReoDbObjectPointerBase&) = delete;

    // The kit closes the object (its subClose once) when the last pointer of the open goes.
    virtual ~PvReoDbObjectPointerBase() { m_object.release(); }

    int openStatus() const { return m_status; }
    T* object() const { return m_object.get(); }

protected:
    OdSmartPtr<T> m_object;
    int m_status;
    int m_openMode;
};

template <class T>
class PvReoDbObjectPointer : public PvReoDbObjectPointerBase<T> {
public:
    PvReoDbObjectPointer(const OdDbObjectId& id, OdDb::OpenMode mode, bool openErased = false)
        : PvReoDbObjectPointerBase<T>(id, mode, openErased) {}
    // The form some callers use: the third argument has no effect, only openErased decides.
    PvReoDbObjectPointer(const OdDbObjectId& id, OdDb::OpenMode mode, bool /*unused*/, bool openErased)
        : PvReoDbObjectPointerBase<T>(id, mode, openErased) {}
    ~PvReoDbObjectPointer() override = default;

protected:
    using typename PvReoDbObjectPointerBase<T>::OpenFunction;
    PvReoDbObjectPointer(const OdDbObjectId& id, OdDb::OpenMode mode, bool openErased, OpenFunction open)
        : PvReoDbObjectPointerBase<T>(id, mode, openErased, open) {}
};
