// capplctn.cpp: the application object: singleton, Go, start-up and shut-down, documents,
// environment, print record and the standard menu commands.
#include "frm/runtime/capplctn.h"

#include <cstring>
#include <vector>

#include "frm/controls/cvalidtr.h"
#include "frm/core/cvaluerwc.h"
#include "frm/core/frmerror.h"
#include "frm/drawing/cenviron.h"
#include "frm/drawing/cfont.h"
#include "frm/drawing/cprntmgr.h"
#include "frm/runtime/cdesktop.h"
#include "frm/runtime/cdocumnt.h"
#include "frm/runtime/cfactory.h"
#include "frm/runtime/cglblcls.h"
#include "frm/runtime/cswtchbr.h"
#include "frm/views/cwindow.h"

namespace {

constexpr char kModule[] = "capplctn";
constexpr long kErrSecondApplication = 0;
constexpr long kErrCopied = 1;
constexpr long kErrUserNotReleased = 2;
constexpr long kErrNullDocument = 3;
constexpr long kErrNullEnvironment = 4;
constexpr int kLineSecondApplication = 97;
constexpr int kLineCopied = 132;
constexpr int kLineUserNotReleased = 235;
constexpr int kLineNullDocument = 485;
constexpr int kLineNullEnvironment = 565;

constexpr int kResNoPrintRecord = 32101;

struct ApplicationState {
    short instantiated = 0;            // set by StartUp, cleared by ShutDown
    FRM_CApplication* live = nullptr;  // the one application object
};
// The state is built on its first call, so static code in any module that reaches it finds it
// constructed.
ApplicationState& State()
{
    static ApplicationState state;
    return state;
}

// Entries are compared by address, not by value, and only the first match is removed; the answer
// tells whether one was found.
bool RemoveIdentity(RWOrdered& list, const RWCollectable* item)
{
    for (std::size_t i = 0; i < list.entries(); ++i) {
        if (list[i] == item) {
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

// Every entry of the document list is taken to be a document; the cast is not checked.
FRM_CDocument* DocumentAt(const RWOrdered& documents, std::size_t i)
{
    return static_cast<FRM_CDocument*>(documents[i]);
}

// Sets SetG and SetGU, which only the root's subclasses may call.
struct GlobalAccess : FRM_CObjectRWC {
    using FRM_CObjectRWC::SetG;
    using FRM_CObjectRWC::SetGU;
};

} // namespace

FRM_CApplication::FRM_CApplication(short multiByte)
{
    // A live or instantiated application turns this construction into an error. The object then
    // owns no globals, so its destructor deletes nothing belonging to the other application.
    if (State().live != nullptr || State().instantiated) {
        FrmError(kErrSecondApplication, kModule, kLineSecondApplication);
        return;
    }
    // Registered as live before IBoss and the switchboard receive this object.
    State().live = this;
    if (multiByte == 1)
        vko_vobj_set_attr(nullptr, VKO_ATTR_MULTIBYTE, 1);
    // An earlier application's shut-down left the font registry destroyed; this one's fonts
    // (the standard font among them) are realised at its own start-up.
    if (FRM_CFontRegistry* registry = FRM_CFont::GetRegistry())
        registry->Reopen();
    IBoss(new FRM_CGlobalClassLib(this)); // owned through GetG until ShutDown
    // Lets the destructor delete the library when ShutDown never ran; ShutDown clears it after
    // deleting the library itself.
    itsGlobalsOwned = true;
    itsSwitchBoard = std::make_unique<FRM_CSwitchBoard>(this);
}

FRM_CApplication::FRM_CApplication(const FRM_CApplication& other) : FRM_CBoss(other)
{
    // The copy leaves itsGlobalsOwned false and is never the live one, so destroying it leaves the
    // original's parts alone.
    FrmError(kErrCopied, kModule, kLineCopied);
}

FRM_CApplication::~FRM_CApplication()
{
    // An application that never ran (or whose run ended early) still lets its parts go.
    if (itsGlobalsOwned && FRM_CObjectRWC::GetG() != nullptr &&
        FRM_CObjectRWC::GetG()->GetApplication() == this) {
        // The library is first checked to belong to this application. Documents are deleted while
        // it still exists, then the pointer is cleared so GetG never returns the deleted library.
        CloseAll();
        delete FRM_CObjectRWC::GetG();
        GlobalAccess::SetG(nullptr);
    }
    // Only the live application clears the slot; a refused second one leaves the first registered.
    if (State().live == this)
        State().live = nullptr;
}

short FRM_CApplication::IApplication(FRM_CGlobalUser* globalUser) { return IBoss(globalUser); }

short FRM_CApplication::IsInstantiated() { return State().instantiated; }

short FRM_CApplication::IsMultiByte()
{
    // Reads back the attribute the constructor sets when multiByte is 1; any nonzero value answers
    // 1.
    return vko_vobj_get_attr(nullptr, VKO_ATTR_MULTIBYTE) != 0 ? 1 : 0;
}

void FRM_CApplication::Go(int argc, char** argv, short menuBarId, short aboutBoxId,
                          const char* baseName, const char* applicationName,
                          const char* taskWindowTitle)
{
    // The configuration record names the texts; the base library copies what it keeps.
    std::vector<char> base(baseName, baseName + std::strlen(baseName) + 1);
    std::vector<char> name(applicationName, applicationName + std::strlen(applicationName) + 1);
    std::vector<char> title(taskWindowTitle,
                            taskWindowTitle + std::strlen(taskWindowTitle) + 1);
    // Value-initialisation zeroes every field not set below. The text buffers live until
    // vko_app_create returns, and the event loop runs inside that call.
    s_app_config config{};
    config.menu_bar_id = menuBarId;
    config.about_box_id = aboutBoxId;
    config.base_appl_name = base.data();
    config.appl_name = name.data();
    config.taskwin_title = title.data();
    vko_app_create(argc, argv, 0, hookWinEventHandler, &config);
}

void FRM_CApplication::StartUp()
{
    RegisterRWCollectables();
    // Set before the factories and managers are made, so IsInstantiated answers 1 for everything
    // built from here on.
    State().instantiated = 1;
    FRM_CGlobalClassLib* g = FRM_CObjectRWC::GetG();
    // The factories must be registered before CreateFactoryObjects makes the managers through
    // them.
    InstallFactories(g->GetFactoryMgr());
    g->CreateFactoryObjects();
    // Fonts are realised before the environment is built, because it takes the library's standard
    // font.
    if (FRM_CFontRegistry* registry = FRM_CFont::GetRegistry())
        registry->Create();
    itsDocuments = std::make_unique<RWOrdered>();
    // There is no print record yet; GetPrintRecord makes one on first use.
    itsPrintRecord = nullptr;
    itsEnvironment = std::make_unique<FRM_CEnvironment>(
        FRM_CEnvironment::kUnsetColor, FRM_CEnvironment::kUnsetColor, FRM_CEnvironment::kWhite,
        2, FRM_CEnvironment::kBlack, 2, 1, g->GetSTDFont(), 0, 0, 0, FRM_CEnvironment::kWhite,
        FRM_CEnvironment::kBlack, FRM_CEnvironment::kWhite, FRM_CEnvironment::kBlack);
    // The application factory installed above builds the task document. Without one, no task
    // document or window exists, and the menus are set up with null.
    auto* factory =
        static_cast<CApplicationFactory*>(FrmGetFactory(FRM_CFactoryMgr::kApplication));
    FRM_CTaskDoc* taskDocument = factory != nullptr ? factory->ConstructTaskDoc(this, kTaskDocId)
                                                    : nullptr;
    if (taskDocument != nullptr)
        taskDocument->BuildWindow();
    const FRM_CWindow* taskWindow = g->GetTaskWin();
    SetUpMenus(taskWindow != nullptr ? taskWindow->GetMenuBar() : nullptr);
}

void FRM_CApplication::ShutDown()
{
    // Cleared first, so IsInstantiated answers 0 for the whole teardown.
    State().instantiated = 0;
    // Documents go while the list and the global class library still exist.
    CloseAll();
    itsDocuments.reset();
    itsEnvironment.reset();
    delete FRM_CObjectRWC::GetG();
    GlobalAccess::SetG(nullptr);
    // The library was deleted just above, so the destructor must not delete it again.
    itsGlobalsOwned = false;
    if (FRM_CGlobalUser* user = FRM_CObjectRWC::GetGU()) {
        delete user;
        GlobalAccess::SetGU(nullptr);
    }
    itsSwitchBoard.reset();
    // The record came from vko_print_create and is released through the base library.
    if (itsPrintRecord != nullptr) {
        vko_print_destroy(itsPrintRecord);
        itsPrintRecord = nullptr;
    }
    if (FRM_CFontRegistry* registry = FRM_CFont::GetRegistry())
        registry->Destroy();
    // The factories go last, after the library whose manager was given their addresses in
    // InstallFactories.
    itsApplicationFactory.reset();
    itsPlatformFactory.reset();
    itsWin32PlatformFactory.reset();
    itsResourceFactory.reset();
    itsMenuFactory.reset();
    itsViewFactory.reset();
    itsWindowFactory.reset();
    itsValidatorFactory.reset();
    // A global user present here was set after the one above was deleted; that is reported as
    // error 2.
    if (FRM_CObjectRWC::GetGU() != nullptr)
        FrmError(kErrUserNotReleased, kModule, kLineUserNotReleased);
}

void FRM_CApplication::InstallFactories(FRM_CFactoryMgr* manager)
{
    // The application keeps ownership of each factory through its own members; the manager
    // receives only the address.
    itsApplicationFactory = std::make_unique<CApplicationFactoryDefault>();
    itsPlatformFactory = std::make_unique<CPlatformFactoryDefault>();
    itsResourceFactory = std::make_unique<CResourceFactoryDefault>();
    itsMenuFactory = std::make_unique<CMenuFactoryDefault>();
    itsViewFactory = std::make_unique<CViewFactoryDefault>();
    itsWindowFactory = std::make_unique<CWindowFactoryDefault>();
    itsValidatorFactory = std::make_unique<CValidatorFactoryDefault>();
    itsWin32PlatformFactory = std::make_unique<CWin32PlatformFactory>();
    manager->AddFactory(FRM_CFactoryMgr::kApplication, itsApplicationFactory.get());
    manager->AddFactory(FRM_CFactoryMgr::kPlatform, itsPlatformFactory.get());
    manager->AddFactory(FRM_CFactoryMgr::kResource, itsResourceFactory.get());
    manager->AddFactory(FRM_CFactoryMgr::kMenu, itsMenuFactory.get());
    manager->AddFactory(FRM_CFactoryMgr::kView, itsViewFactory.get());
    manager->AddFactory(FRM_CFactoryMgr::kWindow, itsWindowFactory.get());
    manager->AddFactory(FRM_CFactoryMgr::kValidator, itsValidatorFactory.get());
    manager->AddFactory(FRM_CFactoryMgr::kPlatform, itsWin32PlatformFactory.get());
}

// The value classes enter the container library's factory themselves when the library loads.
void FRM_CApplication::RegisterRWCollectables() {}

void FRM_CApplication::DoMenuCommand(short tag, short, short)
{
    // The shift and control flags are not used; each standard tag goes to its handler.
    switch (tag) {
    case kMenuNew: DoNew(); break;
    case kMenuOpen: DoOpen(); break;
    case kMenuClose: DoClose(); break;
    case kMenuSave: DoSave(); break;
    case kMenuSaveAs: DoSaveAs(); break;
    case kMenuPageSetUp: DoPageSetUp(); break;
    case kMenuPrint: DoPrint(); break;
    case kMenuQuit:
        // Quit ends the program only when the close was accepted; a refusal keeps it running with
        // the documents that remain.
        if (DoClose())
            vko_app_destroy_hook();
        break;
    case kMenuAbout: DoAboutBox(); break;
    default: break; // 32006 and every other tag: nothing
    }
}

void FRM_CApplication::DoAboutBox() { vko_dm_post_about_box(); }

short FRM_CApplication::DoSave()
{
    // Only documents reporting NeedsSaving are saved. The answer is 1 in every case, including
    // when there is no list.
    if (!itsDocuments)
        return 1;
    for (std::size_t i = 0; i < itsDocuments->entries(); ++i) {
        FRM_CDocument* document = DocumentAt(*itsDocuments, i);
        if (document->NeedsSaving())
            document->DoSave();
    }
    return 1;
}

short FRM_CApplication::DoClose()
{
    // A close asked for while one runs (from an event its windows handle as they close) is
    // refused: the one running closes everything.
    if (itIsClosing)
        return 0;
    // With no library or desktop, or a desktop that refuses, nothing is closed and the answer is
    // 0; the closing flag is not set yet.
    FRM_CGlobalClassLib* g = FRM_CObjectRWC::GetG();
    if (g == nullptr || g->GetDesktop() == nullptr || !g->GetDesktop()->DoClose())
        return 0;
    itIsClosing = true;
    const FRM_CWindow* taskWindow = g->GetTaskWin();
    // The task document is skipped below and deleted only when every other document agreed.
    const RWCollectable* taskDocument = taskWindow != nullptr ? taskWindow->GetDocument() : nullptr;
    // A window closing runs the events that wait; one of them may delete a document (one
    // deleted once its window is gone). The documents are known by their entries in the list,
    // and one is looked at only while it is still listed.
    std::vector<const RWCollectable*> closed;
    short result = 1;
    if (itsDocuments) {
        // The copy keeps the loop's indices stable while deletions elsewhere remove entries from
        // the live list.
        const RWOrdered documents = *itsDocuments; // documents leave the list when deleted
        for (std::size_t i = 0; i < documents.entries(); ++i) {
            if (documents[i] == taskDocument || !IsListed(documents[i]))
                continue;
            // The first refusal stops the loop. With A, B and C listed and B refusing, A is
            // deleted, B and C stay, the task document stays, and the answer is 0.
            if (!DocumentAt(documents, i)->DoClose()) {
                result = 0;
                break;
            }
            closed.push_back(documents[i]);
        }
    }
    // Deletion waits until every close has run, and each document is looked up again, since a
    // later close may already have deleted an earlier document.
    for (const RWCollectable* document : closed)
        DeleteIfListed(document);
    if (result && taskDocument != nullptr)
        DeleteIfListed(taskDocument);
    itIsClosing = false;
    return result;
}

bool FRM_CApplication::IsListed(const RWCollectable* document) const
{
    return ListedAt(document) != RW_NPOS;
}

// A linear search by address; a deleted document is no longer listed, so its stale address is only
// compared, never followed.
std::size_t FRM_CApplication::ListedAt(const RWCollectable* document) const
{
    if (!itsDocuments)
        return RW_NPOS;
    for (std::size_t i = 0; i < itsDocuments->entries(); ++i)
        if ((*itsDocuments)[i] == document)
            return i;
    return RW_NPOS;
}

void FRM_CApplication::DeleteIfListed(const RWCollectable* document)
{
    // Deletes through the list's own entry; the document then leaves the list as it is destroyed.
    const std::size_t at = ListedAt(document);
    if (at != RW_NPOS)
        delete DocumentAt(*itsDocuments, at);
}

short FRM_CApplication::DoPageSetUp()
{
    // The record is made on first use, as for printing, so that Print Setup works before
    // anything has been printed; only a record that cannot be made gives the warning.
    s_printrcd* record = GetPrintRecord();
    if (record == nullptr) {
        const FRM_CStringRW warning(kResNoPrintRecord);
        vko_dm_post_warning("%s", warning.data());
        return 0;
    }
    // A record that exists but is not valid answers 0, without a warning.
    if (!vko_print_is_valid(record))
        return 0;
    // The dialog's nonzero result becomes 1.
    return vko_dm_post_page_setup(record) ? 1 : 0;
}

short FRM_CApplication::DoPrint()
{
    FRM_CGlobalClassLib* g = FRM_CObjectRWC::GetG();
    FRM_CPrintMgr* manager = g != nullptr ? g->GetPrintMgr() : nullptr;
    // Without a print manager or a desktop, nothing is queued and the answer is 0.
    if (manager == nullptr || g->GetDesktop() == nullptr)
        return 0;
    // DoPrint takes ownership of the list GetWindows returns and deletes it on return.
    const std::unique_ptr<RWOrdered> windows(g->GetDesktop()->GetWindows());
    for (std::size_t i = 0; i < windows->entries(); ++i) {
        const auto* window = static_cast<const FRM_CWindow*>((*windows)[i]);
        // Each window is queued with its whole frame.
        manager->Insert(window, window->GetFrame(), 0);
    }
    const short printed = manager->DoPrint(GetPrintRecord(), FRM_CStringRW(""));
    if (!printed)
        manager->ClearQueue(); // a job that did not run leaves no views behind
    // Every window is redrawn afterwards, whether or not it printed.
    for (std::size_t i = 0; i < windows->entries(); ++i)
        vko_dwin_invalidate_rect(static_cast<const FRM_CWindow*>((*windows)[i])->GetVKOWindow(),
                                 nullptr);
    return printed;
}

// The first document with the id wins; no match gives null.
FRM_CDocument* FRM_CApplication::FindDocument(std::int32_t id) const
{
    if (!itsDocuments)
        return nullptr;
    for (std::size_t i = 0; i < itsDocuments->entries(); ++i)
        if (DocumentAt(*itsDocuments, i)->GetId() == id)
            return DocumentAt(*itsDocuments, i);
    return nullptr;
}

void FRM_CApplication::CloseAll()
{
    if (!itsDocuments)
        return;
    const RWOrdered documents = *itsDocuments; // each deletion leaves the list
    // Walking backwards deletes the last document first: with three, indices 2, 1, then 0. The
    // copy keeps those indices valid as entries leave the live list.
    for (std::size_t i = documents.entries(); i-- > 0;)
        delete DocumentAt(documents, i);
}

int FRM_CApplication::GetNumDocuments() const
{
    return itsDocuments ? static_cast<int>(itsDocuments->entries()) : 0;
}

void FRM_CApplication::AddDocument(FRM_CDocument* document)
{
    if (document == nullptr) {
        FrmError(kErrNullDocument, kModule, kLineNullDocument);
        return;
    }
    // A document can be added before StartUp makes the list; in that case the list is made here.
    if (!itsDocuments)
        itsDocuments = std::make_unique<RWOrdered>();
    // Removing any earlier entry first keeps each document listed once: adding A to the list A, B
    // gives B, A.
    RemoveIdentity(*itsDocuments, document);
    itsDocuments->insert(document);
}

void FRM_CApplication::RemoveDocument(FRM_CDocument* document)
{
    if (itsDocuments)
        RemoveIdentity(*itsDocuments, document);
}

void FRM_CApplication::SetEnvironment(const FRM_CEnvironment* environment)
{
    if (environment == nullptr) {
        FrmError(kErrNullEnvironment, kModule, kLineNullEnvironment);
        return;
    }
    // The old font is taken before the copy overwrites it; with no environment yet, a default font
    // is used for the comparison.
    const FRM_CFont oldFont = itsEnvironment ? itsEnvironment->GetFont() : FRM_CFont();
    // Copying into the existing object keeps the address that the sharing documents already hold.
    if (itsEnvironment)
        *itsEnvironment = *environment;
    else
        itsEnvironment = std::make_unique<FRM_CEnvironment>(*environment);
    const bool fontChanged = oldFont != itsEnvironment->GetFont();
    if (!itsDocuments)
        return;
    for (std::size_t i = 0; i < itsDocuments->entries(); ++i) {
        FRM_CDocument* document = DocumentAt(*itsDocuments, i);
        if (!document->IsEnvironmentShared())
            continue;
        // Each sharing document gets the environment; its sharing windows get the font only when
        // the font changed.
        document->SetEnvironment(itsEnvironment.get(), 1);
        if (!fontChanged)
            continue;
        const RWOrdered& windows = document->GetWindows();
        for (std::size_t w = 0; w < windows.entries(); ++w) {
            auto* window = static_cast<FRM_CWindow*>(windows[w]);
            if (window->IsEnvironmentShared())
                window->SetFont(itsEnvironment->GetFont(), 1);
        }
    }
}

void FRM_CApplication::DoSetEnvironment(const FRM_CEnvironment* environment)
{
    // SetEnvironment has already updated the sharing documents; here the others get the caller's
    // environment, with flag 0.
    SetEnvironment(environment);
    // A null environment was already reported by SetEnvironment and goes no further.
    if (environment == nullptr || !itsDocuments)
        return;
    for (std::size_t i = 0; i < itsDocuments->entries(); ++i) {
        FRM_CDocument* document = DocumentAt(*itsDocuments, i);
        if (!document->IsEnvironmentShared())
            document->DoSetEnvironment(environment, 0);
    }
}

void FRM_CApplication::ChangeFont(FRM_CFont* font)
{
    // Only the environment's font changes; with no environment, the call does nothing.
    if (font == nullptr || !itsEnvironment)
        return;
    itsEnvironment->SetFont(*font);
    if (!itsDocuments)
        return;
    // The task window is recognised by the base library's handle and keeps its font.
    const auto taskHandle =
        reinterpret_cast<WINDOW>(vko_vobj_get_attr(nullptr, VKO_ATTR_TASK_WINDOW));
    for (std::size_t i = 0; i < itsDocuments->entries(); ++i) {
        FRM_CDocument* document = DocumentAt(*itsDocuments, i);
        if (!document->IsEnvironmentShared())
            continue;
        const RWOrdered& windows = document->GetWindows();
        for (std::size_t w = 0; w < windows.entries(); ++w) {
            auto* window = static_cast<FRM_CWindow*>(windows[w]);
            if (!window->IsEnvironmentShared() || window->GetVKOWindow() == taskHandle)
                continue;
            window->SetFont(*font, 1);
            // Each window whose font changed is redrawn.
            vko_dwin_invalidate_rect(window->GetVKOWindow(), nullptr);
        }
    }
}

s_printrcd* FRM_CApplication::GetPrintRecord()
{
    // A record that cannot be made stays null, so the next call tries again; the size the library
    // reports is not kept.
    if (itsPrintRecord == nullptr) {
        std::int32_t size = 0;
        itsPrintRecord = vko_print_create(&size);
    }
    return itsPrintRecord;
}
