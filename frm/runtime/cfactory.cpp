// cfactory.cpp: delegation down the factory stacks and the default constructions.
#include "frm/runtime/cfactory.h"

#include <utility>

#include "frm/views/cctldelg.h"
#include "frm/controls/cnatlist.h"
#include "frm/controls/cradiogr.h"
#include "frm/controls/nctrls.h"
#include "frm/controls/nlistedt.h"
#include "frm/views/nscrllbr.h"
#include "frm/controls/nscrlltx.h"
#include "frm/core/ccntrllr.h"
#include "frm/core/cobjrwc.h"
#include "frm/drawing/cprntmgr.h"
#include "frm/interaction/cmouse.h"
#include "frm/runtime/cdesktop.h"
#include "frm/runtime/cdocumnt.h"
#include "frm/runtime/cglblcls.h"
#include "frm/runtime/cresourc.h"
#include "frm/views/cfxdgrid.h"
#include "frm/views/cglue.h"
#include "frm/views/cmenubar.h"
#include "frm/views/cpicture.h"
#include "frm/views/csubmenu.h"
#include "frm/views/ctext.h"
#include "frm/views/cwinhelp.h"
#include "frm/views/cwirefrm.h"
#include "frm/views/ctaskwin.h"
#include "frm/views/cwindow.h"

// Each kind's GetTop calls this with its FRM_CFactoryMgr constant. When FRM_CObjectRWC::GetG()
// yields no global class library, there is no factory manager to ask, so the answer is null and
// callers must be ready for that.
CFactory* FrmGetFactory(int kind)
{
    FRM_CGlobalClassLib* g = FRM_CObjectRWC::GetG();
    // The kind goes to the manager unchecked, so the manager decides what an unknown kind yields.
    return g != nullptr ? g->GetFactoryMgr()->GetFactory(kind) : nullptr;
}

// The Next() helpers below call this with `this`, so the manager finds the calling factory on the
// kind's stack and hands back the one installed beneath it. Without a global library this is null
// too, and Delegate reads that as the bottom of the stack.
CFactory* FrmGetNextFactory(int kind, const CFactory* factory)
{
    FRM_CGlobalClassLib* g = FRM_CObjectRWC::GetG();
    return g != nullptr ? g->GetFactoryMgr()->GetNextFactory(kind, factory) : nullptr;
}

namespace {

// Each base operation asks the factory below this one and returns what it builds; null at
// the bottom of the stack.
template <class Factory, class Operation, class... Args>
auto Delegate(Factory* next, Operation operation, Args&&... args)
    -> decltype((next->*operation)(std::forward<Args>(args)...))
{
    // Reaching the bottom, or having no global library, ends the chain with a null of the
    // operation's pointer return type. The trailing decltype makes the return type that pointer,
    // and nullptr converts to it, so a stack without a default factory builds nothing and returns
    // null.
    if (next == nullptr)
        return nullptr;
    // Calling through the member-function pointer dispatches virtually: the next factory's
    // override runs if it has one, otherwise its inherited base version delegates again. Example:
    // a program pushes a resource factory that overrides only ConstructNButton above
    // CResourceFactoryDefault. A ConstructNText call on the top factory runs the base version,
    // Next() returns the default, and the default builds an FRM_NText, while ConstructNButton
    // stops at the program's factory. std::forward keeps each argument's value category.
    return (next->*operation)(std::forward<Args>(args)...);
}

} // namespace

// ---- Kind 0: application -----------------------------------------------------------------

CApplicationFactory* CApplicationFactory::Next() const
{
    // The cast is unchecked, so every factory on the application stack must derive from
    // CApplicationFactory for the calls made through this pointer to reach the right functions.
    return static_cast<CApplicationFactory*>(
        FrmGetNextFactory(FRM_CFactoryMgr::kApplication, this));
}
// The id travels as a long through the whole chain; only the default narrows it to the document's
// 32-bit id.
FRM_CTaskDoc* CApplicationFactory::ConstructTaskDoc(FRM_CApplication* application, long id)
{
    return Delegate(Next(), &CApplicationFactory::ConstructTaskDoc, application, id);
}
// The base library's task window handle is forwarded unchanged to whichever factory builds the
// wrapper.
FRM_CTaskWin* CApplicationFactory::ConstructTaskWin(FRM_CDocument* document, WINDOW taskWindow)
{
    return Delegate(Next(), &CApplicationFactory::ConstructTaskWin, document, taskWindow);
}
// Like the other operations without parameters, this lets a pushed factory supply a subclass of
// the print manager while the rest of the stack stays untouched.
FRM_CPrintMgr* CApplicationFactory::ConstructPrintMgr()
{
    return Delegate(Next(), &CApplicationFactory::ConstructPrintMgr);
}
FRM_CDesktop* CApplicationFactory::ConstructDesktop(FRM_CApplication* application)
{
    return Delegate(Next(), &CApplicationFactory::ConstructDesktop, application);
}
FRM_CResourceMgr* CApplicationFactory::ConstructResourceMgr()
{
    return Delegate(Next(), &CApplicationFactory::ConstructResourceMgr);
}
FRM_CControllerMgr* CApplicationFactory::ConstructControllerMgr()
{
    return Delegate(Next(), &CApplicationFactory::ConstructControllerMgr);
}

FRM_CTaskDoc* CApplicationFactoryDefault::ConstructTaskDoc(FRM_CApplication* application, long id)
{
    // The long id is narrowed to std::int32_t for FRM_CDocument's constructor, which registers the
    // new document with the application. An id outside the 32-bit range does not keep its value.
    return new FRM_CTaskDoc(application, static_cast<std::int32_t>(id));
}
FRM_CTaskWin* CApplicationFactoryDefault::ConstructTaskWin(FRM_CDocument* document,
                                                           WINDOW taskWindow)
{
    // The wrapper is tied to the document passed in, which may be any FRM_CDocument, not only a
    // task document.
    return new FRM_CTaskWin(document, taskWindow);
}
FRM_CPrintMgr* CApplicationFactoryDefault::ConstructPrintMgr() { return new FRM_CPrintMgr; }
FRM_CDesktop* CApplicationFactoryDefault::ConstructDesktop(FRM_CApplication* application)
{
    return new FRM_CDesktop(application);
}
FRM_CResourceMgr* CApplicationFactoryDefault::ConstructResourceMgr()
{
    return new FRM_CResourceMgr;
}
FRM_CControllerMgr* CApplicationFactoryDefault::ConstructControllerMgr()
{
    return new FRM_CControllerMgr;
}

// ---- Kind 1: platform --------------------------------------------------------------------

CPlatformFactory* CPlatformFactory::GetTop()
{
    // As in the other GetTop functions, the pointer is cast without a check, so the platform stack
    // must hold only CPlatformFactory descendants.
    return static_cast<CPlatformFactory*>(FrmGetFactory(FRM_CFactoryMgr::kPlatform));
}
CPlatformFactory* CPlatformFactory::Next() const
{
    return static_cast<CPlatformFactory*>(FrmGetNextFactory(FRM_CFactoryMgr::kPlatform, this));
}
FRM_CControlDelegate* CPlatformFactory::ConstructNativeControlDelegate(FRM_CNativeView* view)
{
    // The native view is passed down as given, so a platform factory pushed on top can supply its
    // own delegate class for that view.
    return Delegate(Next(), &CPlatformFactory::ConstructNativeControlDelegate, view);
}
FRM_CAttachmentWindow* CPlatformFactory::ConstructAttachmentWindow(FRM_CWindow* window,
                                                                   FRM_CAttachment* attachment,
                                                                   short hasTitleBar)
{
    // The window, the attachment and hasTitleBar are passed on as they came. Whether a null window
    // yields a free-standing attachment window is left to the factory that builds it.
    return Delegate(Next(), &CPlatformFactory::ConstructAttachmentWindow, window, attachment,
                    hasTitleBar);
}

FRM_CControlDelegate* CPlatformFactoryDefault::ConstructNativeControlDelegate(FRM_CNativeView* view)
{
    return new FRM_CControlDelegate(view);
}

// ---- Kind 2: resource --------------------------------------------------------------------

CResourceFactory* CResourceFactory::GetTop()
{
    // The resource stack must hold only CResourceFactory descendants for this unchecked cast to
    // hold.
    return static_cast<CResourceFactory*>(FrmGetFactory(FRM_CFactoryMgr::kResource));
}
CResourceFactory* CResourceFactory::Next() const
{
    return static_cast<CResourceFactory*>(FrmGetNextFactory(FRM_CFactoryMgr::kResource, this));
}
FRM_NButton* CResourceFactory::ConstructNButton(FRM_CSubview* parent, long resourceId, long itemId)
{
    // Each resource operation names the control by resource id and item id and hands the parent
    // subview along; the stack decides which class is built for that item.
    return Delegate(Next(), &CResourceFactory::ConstructNButton, parent, resourceId, itemId);
}
FRM_CRadioGroup* CResourceFactory::ConstructCRadioGroup(FRM_CSubview* parent, long resourceId,
                                                        long itemId)
{
    return Delegate(Next(), &CResourceFactory::ConstructCRadioGroup, parent, resourceId, itemId);
}
FRM_NCheckBox* CResourceFactory::ConstructNCheckBox(FRM_CSubview* parent, long resourceId,
                                                    long itemId)
{
    return Delegate(Next(), &CResourceFactory::ConstructNCheckBox, parent, resourceId, itemId);
}
FRM_NScrollBar* CResourceFactory::ConstructNScrollBar(FRM_CSubview* parent, long resourceId,
                                                      long itemId)
{
    return Delegate(Next(), &CResourceFactory::ConstructNScrollBar, parent, resourceId, itemId);
}
FRM_NEditControl* CResourceFactory::ConstructNEditControl(FRM_CSubview* parent, long resourceId,
                                                          long itemId)
{
    return Delegate(Next(), &CResourceFactory::ConstructNEditControl, parent, resourceId, itemId);
}
FRM_NText* CResourceFactory::ConstructNText(FRM_CSubview* parent, long resourceId, long itemId)
{
    return Delegate(Next(), &CResourceFactory::ConstructNText, parent, resourceId, itemId);
}
FRM_NListBox* CResourceFactory::ConstructNListBox(FRM_CSubview* parent, long resourceId,
                                                  long itemId)
{
    return Delegate(Next(), &CResourceFactory::ConstructNListBox, parent, resourceId, itemId);
}
FRM_NIcon* CResourceFactory::ConstructNIcon(FRM_CSubview* parent, long resourceId, long itemId)
{
    return Delegate(Next(), &CResourceFactory::ConstructNIcon, parent, resourceId, itemId);
}
FRM_NListButton* CResourceFactory::ConstructNListButton(FRM_CSubview* parent, long resourceId,
                                                        long itemId)
{
    return Delegate(Next(), &CResourceFactory::ConstructNListButton, parent, resourceId, itemId);
}
FRM_NListEdit* CResourceFactory::ConstructNListEdit(FRM_CSubview* parent, long resourceId,
                                                    long itemId)
{
    return Delegate(Next(), &CResourceFactory::ConstructNListEdit, parent, resourceId, itemId);
}
FRM_NGroupBox* CResourceFactory::ConstructNGroupBox(FRM_CSubview* parent, long resourceId,
                                                    long itemId)
{
    return Delegate(Next(), &CResourceFactory::ConstructNGroupBox, parent, resourceId, itemId);
}
FRM_NScrollText* CResourceFactory::ConstructNScrollText(FRM_CSubview* parent, long resourceId,
                                                        long itemId)
{
    return Delegate(Next(), &CResourceFactory::ConstructNScrollText, parent, resourceId, itemId);
}
FRM_NRadioButton* CResourceFactory::ConstructNRadioButton(FRM_CRadioGroup* group,
                                                          long resourceId, long itemId)
{
    // This is the resource operation whose parent is an FRM_CRadioGroup rather than an
    // FRM_CSubview, so a group must exist before its buttons can be built through this call.
    return Delegate(Next(), &CResourceFactory::ConstructNRadioButton, group, resourceId, itemId);
}
FRM_CResourceWindow* CResourceFactory::ConstructCResourceWindow(long id)
{
    // Windows and menus from resources are identified by a single id and get no parent.
    return Delegate(Next(), &CResourceFactory::ConstructCResourceWindow, id);
}
FRM_CResourceMenu* CResourceFactory::ConstructCResourceMenu(long id)
{
    return Delegate(Next(), &CResourceFactory::ConstructCResourceMenu, id);
}

FRM_NButton* CResourceFactoryDefault::ConstructNButton(FRM_CSubview* parent, long resourceId,
                                                       long itemId)
{
    // The defaults pass parent, resource id and item id straight to the control's constructor,
    // with no lookup of their own.
    return new FRM_NButton(parent, resourceId, itemId);
}
FRM_CRadioGroup* CResourceFactoryDefault::ConstructCRadioGroup(FRM_CSubview* parent,
                                                               long resourceId, long itemId)
{
    return new FRM_CRadioGroup(parent, resourceId, itemId);
}
FRM_NCheckBox* CResourceFactoryDefault::ConstructNCheckBox(FRM_CSubview* parent, long resourceId,
                                                           long itemId)
{
    return new FRM_NCheckBox(parent, resourceId, itemId);
}
FRM_NScrollBar* CResourceFactoryDefault::ConstructNScrollBar(FRM_CSubview* parent,
                                                             long resourceId, long itemId)
{
    return new FRM_NScrollBar(parent, resourceId, itemId);
}
FRM_NEditControl* CResourceFactoryDefault::ConstructNEditControl(FRM_CSubview* parent,
                                                                 long resourceId, long itemId)
{
    return new FRM_NEditControl(parent, resourceId, itemId);
}
FRM_NText* CResourceFactoryDefault::ConstructNText(FRM_CSubview* parent, long resourceId,
                                                   long itemId)
{
    return new FRM_NText(parent, resourceId, itemId);
}
FRM_NListBox* CResourceFactoryDefault::ConstructNListBox(FRM_CSubview* parent, long resourceId,
                                                         long itemId)
{
    return new FRM_NListBox(parent, resourceId, itemId);
}
FRM_NIcon* CResourceFactoryDefault::ConstructNIcon(FRM_CSubview* parent, long resourceId,
                                                   long itemId)
{
    return new FRM_NIcon(parent, resourceId, itemId);
}
FRM_NListButton* CResourceFactoryDefault::ConstructNListButton(FRM_CSubview* parent,
                                                               long resourceId, long itemId)
{
    return new FRM_NListButton(parent, resourceId, itemId);
}
FRM_NListEdit* CResourceFactoryDefault::ConstructNListEdit(FRM_CSubview* parent, long resourceId,
                                                           long itemId)
{
    return new FRM_NListEdit(parent, resourceId, itemId);
}
FRM_NGroupBox* CResourceFactoryDefault::ConstructNGroupBox(FRM_CSubview* parent, long resourceId,
                                                           long itemId)
{
    return new FRM_NGroupBox(parent, resourceId, itemId);
}
FRM_NScrollText* CResourceFactoryDefault::ConstructNScrollText(FRM_CSubview* parent,
                                                               long resourceId, long itemId)
{
    return new FRM_NScrollText(parent, resourceId, itemId);
}
FRM_NRadioButton* CResourceFactoryDefault::ConstructNRadioButton(FRM_CRadioGroup* group,
                                                                 long resourceId, long itemId)
{
    return new FRM_NRadioButton(group, resourceId, itemId);
}
FRM_CResourceWindow* CResourceFactoryDefault::ConstructCResourceWindow(long id)
{
    // As with the task document, the long id becomes std::int32_t here, and ids beyond that range
    // do not survive.
    return new FRM_CResourceWindow(static_cast<std::int32_t>(id));
}
FRM_CResourceMenu* CResourceFactoryDefault::ConstructCResourceMenu(long id)
{
    return new FRM_CResourceMenu(static_cast<std::int32_t>(id));
}

// ---- Kind 3: menu ------------------------------------------------------------------------

CMenuFactory* CMenuFactory::GetTop()
{
    // The menu stack must hold only CMenuFactory descendants for this unchecked cast to hold.
    return static_cast<CMenuFactory*>(FrmGetFactory(FRM_CFactoryMgr::kMenu));
}
CMenuFactory* CMenuFactory::Next() const
{
    return static_cast<CMenuFactory*>(FrmGetNextFactory(FRM_CFactoryMgr::kMenu, this));
}
FRM_CSubmenu* CMenuFactory::ConstructCSubmenu(const FRM_CSubmenu& submenu)
{
    // The submenu comes by const reference, so a replacing factory can build its own subclass from
    // the given one.
    return Delegate(Next(), &CMenuFactory::ConstructCSubmenu, submenu);
}
FRM_CMenuItem* CMenuFactory::ConstructCMenuItem(const FRM_CMenuItem& item)
{
    return Delegate(Next(), &CMenuFactory::ConstructCMenuItem, item);
}
FRM_CMenuBar* CMenuFactory::ConstructCMenuBar(FRM_CWindow* window, short menuBarId, short unused)
{
    // The third value travels down the chain so a pushed factory may use it, even though the
    // default ignores it.
    return Delegate(Next(), &CMenuFactory::ConstructCMenuBar, window, menuBarId, unused);
}

FRM_CSubmenu* CMenuFactoryDefault::ConstructCSubmenu(const FRM_CSubmenu& submenu)
{
    // The default copy-constructs, so the result is a separate object from the argument.
    return new FRM_CSubmenu(submenu);
}
FRM_CMenuItem* CMenuFactoryDefault::ConstructCMenuItem(const FRM_CMenuItem& item)
{
    return new FRM_CMenuItem(item);
}
FRM_CMenuBar* CMenuFactoryDefault::ConstructCMenuBar(FRM_CWindow* window, short menuBarId, short)
{
    // Only the window and the menu bar id reach FRM_CMenuBar; the unnamed third parameter is
    // dropped.
    return new FRM_CMenuBar(window, menuBarId);
}

// ---- Kind 4: view ------------------------------------------------------------------------

CViewFactory* CViewFactory::GetTop()
{
    return static_cast<CViewFactory*>(FrmGetFactory(FRM_CFactoryMgr::kView));
}
CViewFactory* CViewFactory::Next() const
{
    return static_cast<CViewFactory*>(FrmGetNextFactory(FRM_CFactoryMgr::kView, this));
}
FRM_CText* CViewFactory::ConstructCText(FRM_CSubview* enclosure, const FRM_CPoint& point,
                                        const FRM_CStringRW& text)
{
    // View operations take the enclosing subview and a point within it, plus the content: text, an
    // image or grid dimensions.
    return Delegate(Next(), &CViewFactory::ConstructCText, enclosure, point, text);
}
FRM_CPicture* CViewFactory::ConstructCPicture(FRM_CSubview* enclosure, const FRM_CPoint& point,
                                              const FRM_CImage& image)
{
    return Delegate(Next(), &CViewFactory::ConstructCPicture, enclosure, point, image);
}
FRM_CFixedGrid* CViewFactory::ConstructCFixedGrid(FRM_CSubview* enclosure,
                                                  const FRM_CPoint& point, float rowHeight,
                                                  float columnWidth, int rows, int columns)
{
    // The row height and column width are floats and the row and column counts are ints; all pass
    // unchanged down the chain.
    return Delegate(Next(), &CViewFactory::ConstructCFixedGrid, enclosure, point, rowHeight,
                    columnWidth, rows, columns);
}
FRM_CGlue* CViewFactory::ConstructGlue(FRM_CView* view)
{
    return Delegate(Next(), &CViewFactory::ConstructGlue, view);
}
FRM_CWireFrame* CViewFactory::ConstructWireFrame(FRM_CView* view)
{
    return Delegate(Next(), &CViewFactory::ConstructWireFrame, view);
}

FRM_CText* CViewFactoryDefault::ConstructCText(FRM_CSubview* enclosure, const FRM_CPoint& point,
                                               const FRM_CStringRW& text)
{
    return new FRM_CText(enclosure, point, text); // owned by its enclosure
}
FRM_CPicture* CViewFactoryDefault::ConstructCPicture(FRM_CSubview* enclosure,
                                                     const FRM_CPoint& point,
                                                     const FRM_CImage& image)
{
    return new FRM_CPicture(enclosure, point, image); // owned by its enclosure
}
FRM_CFixedGrid* CViewFactoryDefault::ConstructCFixedGrid(FRM_CSubview* enclosure,
                                                         const FRM_CPoint& point, float rowHeight,
                                                         float columnWidth, int rows, int columns)
{
    // The argument order of the operation is mirrored exactly: row height before column width,
    // rows before columns. Swapping either pair would change the grid's shape without any compile
    // error, since each pair shares a type.
    return new FRM_CFixedGrid(enclosure, point, rowHeight, columnWidth, rows, columns);
}
FRM_CGlue* CViewFactoryDefault::ConstructGlue(FRM_CView* view) { return new FRM_CGlue(view); }
FRM_CWireFrame* CViewFactoryDefault::ConstructWireFrame(FRM_CView* view)
{
    return new FRM_CWireFrame(view, nullptr); // owned by its view
}

// ---- Kind 5: window ----------------------------------------------------------------------

CWindowFactory* CWindowFactory::GetTop()
{
    // The window stack must hold only CWindowFactory descendants for this unchecked cast to hold.
    return static_cast<CWindowFactory*>(FrmGetFactory(FRM_CFactoryMgr::kWindow));
}
CWindowFactory* CWindowFactory::Next() const
{
    return static_cast<CWindowFactory*>(FrmGetNextFactory(FRM_CFactoryMgr::kWindow, this));
}
FRM_CMouseManager* CWindowFactory::ConstructMouseManager(FRM_CWindow* window,
                                                         FRM_CMouseManager* previous)
{
    // The previous mouse manager is passed along, so a factory can chain the new manager onto the
    // one it replaces.
    return Delegate(Next(), &CWindowFactory::ConstructMouseManager, window, previous);
}
FRM_CNavigator* CWindowFactory::ConstructNavigator(FRM_CWindow* window)
{
    return Delegate(Next(), &CWindowFactory::ConstructNavigator, window);
}
FRM_NWinScrollBar* CWindowFactory::ConstructHorizScrollBar(FRM_CWindow* window)
{
    return Delegate(Next(), &CWindowFactory::ConstructHorizScrollBar, window);
}
FRM_NWinScrollBar* CWindowFactory::ConstructVertScrollBar(FRM_CWindow* window)
{
    return Delegate(Next(), &CWindowFactory::ConstructVertScrollBar, window);
}

FRM_NWinScrollBar* CWindowFactoryDefault::ConstructHorizScrollBar(FRM_CWindow* window)
{
    // HORIZONTAL and VERTICAL are the orientation values the scroll bar constructor takes. The two
    // window scroll bar operations differ only in that value.
    return new FRM_NWinScrollBar(window, HORIZONTAL);
}
FRM_NWinScrollBar* CWindowFactoryDefault::ConstructVertScrollBar(FRM_CWindow* window)
{
    return new FRM_NWinScrollBar(window, VERTICAL);
}
FRM_CMouseManager* CWindowFactoryDefault::ConstructMouseManager(FRM_CWindow*,
                                                                FRM_CMouseManager* previous)
{
    // The default does not use the window; it builds the new manager around the previous one
    // alone.
    return new FRM_CMouseManager(previous);
}
FRM_CNavigator* CWindowFactoryDefault::ConstructNavigator(FRM_CWindow* window)
{
    // The default navigator is an FRM_CWindowNavigator returned through its FRM_CNavigator base,
    // so callers see only the base interface.
    return new FRM_CWindowNavigator(window);
}

