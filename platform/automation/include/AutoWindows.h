// The drawing windows (coclasses Window and Windows): MDI child frames of the host's main window, kept by
// their window handles and looked up at each call, so a frame that closed answers E_FAIL.
#pragma once

#include <vector>

#include "AutoValues.h"
#include "OrvaAuto.h"
#include "Orvalis.h"

class CAutoWindows;

class ORVA_AUTO_API CAutoWindow : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                  public ATL::CComCoClass<CAutoWindow, &ORVA_AUTOMATION::CLSID_Window>,
                                  public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaWindow> {
public:
  CAutoWindow() = default;
  virtual ~CAutoWindow();

  BEGIN_COM_MAP(CAutoWindow)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaWindow)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaWindow)
  END_COM_MAP()

  HRESULT FinalConstruct();
  // Keeps the collection (counted; the previous one released), the frame and the document; S_OK.
  HRESULT init(ORVA_AUTOMATION::IOrvaWindows* owner, HWND frame, void* document);

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Document(ORVA_AUTOMATION::IOrvaDocument** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaWindows** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Caption(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL v) override;
  HRESULT STDMETHODCALLTYPE get_WindowHandle32(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get_WindowState(ORVA_AUTOMATION::WindowState* pVal) override;
  HRESULT STDMETHODCALLTYPE put_WindowState(ORVA_AUTOMATION::WindowState v) override;
  HRESULT STDMETHODCALLTYPE Activate() override;
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE GetWindowRect(int32_t* Left, int32_t* Top, int32_t* Width, int32_t* Height) override;
  HRESULT STDMETHODCALLTYPE SetWindowRect(int32_t Left, int32_t Top, int32_t Width, int32_t Height) override;
  HRESULT STDMETHODCALLTYPE Scroll(ORVA_AUTOMATION::ScrollFlagsX FlagsX, ORVA_AUTOMATION::ScrollFlagsY FlagsY) override;

  // The frame it was made for, whether or not it still exists.
  HWND boundFrame() const { return m_frame; }

private:
  // The frame while it still exists; null after it closed.
  HWND frame() const;
  void* m_document = nullptr;
  HWND m_frame = nullptr;
  ORVA_AUTOMATION::IOrvaWindows* m_owner = nullptr;
};

class ORVA_AUTO_API CAutoWindows : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                   public ATL::CComCoClass<CAutoWindows, &ORVA_AUTOMATION::CLSID_Windows>,
                                   public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaWindows> {
public:
  CAutoWindows() = default;
  virtual ~CAutoWindows();

  BEGIN_COM_MAP(CAutoWindows)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaWindows)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaWindows)
  END_COM_MAP()

  // The host's drawing frames in z-order, the active one first.
  void fill(const std::vector<HWND>& frames) { m_frames = frames; }

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Count(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** pVal) override;
  HRESULT STDMETHODCALLTYPE Add(ORVA_AUTOMATION::IOrvaWindow** pVal) override;
  HRESULT STDMETHODCALLTYPE Arrange(ORVA_AUTOMATION::ArrangeStyle Style) override;
  HRESULT STDMETHODCALLTYPE CloseAll() override;
  HRESULT STDMETHODCALLTYPE Item(VARIANT Index, ORVA_AUTOMATION::IOrvaWindow** pVal) override;

private:
  std::vector<HWND> m_frames;
};

// The windows' enumerator walks Count and Item as the points' does.
using CAutoEnumWindows = CAutoEnumPoints;
