// The browser engine as the web views see it: abstract engine objects the host calls, and the
// peer interfaces through which the engine calls the host back. Results are signed 32-bit, 0
// for success; texts pass as a pointer and a byte length (UTF-8); contexts and user data are
// opaque engine values handed back with the answer. Every call runs on the main thread, the
// engine's callbacks from inside its message passes.
#pragma once

#include <cstdint>

// --- engine value types ---

enum securityStatus : int32_t {
    securityStatus_None = 0,
    securityStatus_NonSecured = 1,
    securityStatus_Secured = 2,
    securityStatus_Mixed = 3,
};

enum navigationWarningEventType : int32_t {
    navigationWarningEventType_EnteredSecureSite = 1,
    navigationWarningEventType_LeavingSecureSite = 2,
    navigationWarningEventType_PostingInsecureData = 3,
    navigationWarningEventType_PostingInsecureDataFromSecureSite = 4,
    navigationWarningEventType_MixedSecurityContext = 5,
    navigationWarningEventType_LowEncryption = 6,
    navigationWarningEventType_SendingInsecureForm = 7,
    navigationWarningEventType_SendingInsecureFormFromSecureSite = 8,
    navigationWarningEventType_PostingFromCache = 9,
};

enum pixelFormat : int32_t { pixelFormat_A8R8G8B8 = 0 };

enum certErrCode : uint32_t {
    certErrCode_None = 0,
    certErrCode_Unknown = 1u << 0,
    certErrCode_Unknown_Issuer = 1u << 1,
    certErrCode_CA_Invalid = 1u << 2,
    certErrCode_Untrusted_Issuer = 1u << 3,
    certErrCode_Expired_Issuer = 1u << 4,
    certErrCode_Bad_Domain = 1u << 5,
    certErrCode_Expired = 1u << 6,
    certErrCode_CRL_Expired = 1u << 7,
    certErrCode_Export_Only_Server = 1u << 8,
    certErrCode_US_Only_Server = 1u << 9,
    certErrCode_No_Cipher_Overlap = 1u << 10,
    certErrCode_Unsupport_Version = 1u << 11,
    certErrCode_Unknown_Cipher_Suite = 1u << 12,
    certErrCode_Unsupport_Cipher = 1u << 13,
    certErrCode_Bad_Cert = 1u << 14,
    certErrCode_Decrypt_Error = 1u << 15,
    certErrCode_Revoked = 1u << 16,
    certErrCode_Unsupported_Purpose = 1u << 17,
    certErrCode_CRL_File_Is_Not_Exist = 1u << 18,
    certErrCode_Self_Signed_Cert = 1u << 19,
    certErrCode_NoCert = 1u << 20,
    certErrCode_BadChain = 1u << 21,
    certErrCode_NotYetValid = 1u << 22,
    certErrCode_VerifyError = 1u << 23,
    certErrCode_InternalError = 1u << 24,
    certErrCode_BadConstraint = 1u << 25,
    certErrCode_BadCommonName = 1u << 26,
};

enum charSize : int32_t {
    charSize_Smallest = 5,
    charSize_Small = 7,
    charSize_Medium = 10,
    charSize_Larger = 13,
    charSize_Largest = 15,
};

enum charEncoding : int32_t {
    charEncoding_AUTODETECT = 0,
    charEncoding_ISO88595 = 1,
    charEncoding_EUCJP = 2,
    charEncoding_SHIFTJIS = 3,
    charEncoding_EUCKR = 4,
    charEncoding_GB18030 = 5,
    charEncoding_BIG5 = 6,
    charEncoding_ISO88591 = 7,
    charEncoding_UTF8 = 8,
    charEncoding_JIS = 9,
    charEncoding_ASCII = 10,
};

enum eMouseEventType : int32_t {
    eMouseEventType_ButtonDown = 0,
    eMouseEventType_ButtonUp = 1,
    eMouseEventType_Moved = 4,
};

enum eMouseButton : int32_t { eMouseButton_DontCare = 0, eMouseButton_Left = 1 };

// --- the host's side ---

class WbcBrowserLibrary;
class WbcBrowserManager;
class WbcBrowserComponent;
class WbcWindow;
class WbcJSPrivilegeExtObjectHandler;

class WbcMainPeer {
public:
    virtual ~WbcMainPeer() = default;
    virtual int32_t replyBrowserLibrary(WbcBrowserLibrary* library) = 0;
    virtual int32_t onReadyForShutdown() = 0;
};

class WbcBrowserLibraryPeer {
public:
    virtual ~WbcBrowserLibraryPeer() = default;
    virtual int32_t replyBrowserManager(WbcBrowserManager* manager) = 0;
};

class WbcBrowserManagerPeer {
public:
    virtual ~WbcBrowserManagerPeer() = default;
    virtual int32_t onInitializedBrowserManager() = 0;
    virtual int32_t onReadyForShutdownBrowserManager() = 0;
    virtual int32_t replyBrowserComponent(WbcBrowserComponent* component, void* userData) = 0;
    virtual int32_t replyRootCertificateInformationCount(uint32_t count, void* data) = 0;
    virtual int32_t replyRootCertificateInformation(const char* name, uint32_t nameLength,
                                                    void* data) = 0;
    virtual int32_t requestPermitMimeTypeToDownload(char* text, uint32_t textLength, char* mimeType,
                                                    uint32_t mimeLength, void* data) = 0;
};

class WbcTexturePeer;
class WbcWindowPeer;

class WbcWindowManagerPeer {
public:
    virtual ~WbcWindowManagerPeer() = default;
    virtual int32_t createWindow(int x, int y, int width, int height, void* userData,
                                 WbcWindowPeer** out) = 0;
};

// A texture the engine paints the page into, rectangle by rectangle (A8R8G8B8 words).
class WbcTexturePeer {
public:
    virtual ~WbcTexturePeer() = default;
    virtual int32_t updateTexture(int x, int y, int width, int height, int bytesPerPixel,
                                  uint8_t* pixels) = 0;
    virtual int32_t destroyTexture() = 0;
    virtual int32_t setTextureSize(int width, int height) = 0;
};

class WbcWindowPeer {
public:
    virtual ~WbcWindowPeer() = default;
    virtual int32_t initializeWindow(WbcWindow* window) = 0;
    virtual int32_t destroyWindow() = 0;
    virtual int32_t createTexture(int width, int height, WbcTexturePeer** out) = 0;
    virtual int32_t notifyContentSize(int width, int height) = 0;
};

// What happens in the page. Requests that need an answer carry a context for it.
class WbcBrowserComponentPeer {
public:
    virtual ~WbcBrowserComponentPeer() = default;
    virtual void loadStarted() = 0;
    virtual void loadFinished() = 0;
    virtual void unsupportedMimeType(const char* url, uint32_t urlLength, const char* mimeType,
                                     uint32_t mimeLength) = 0;
    virtual void unsupportedScheme(const char* url, uint32_t length) = 0;
    virtual void currentUrlChanged(const char* url, uint32_t length) = 0;
    virtual void currentTitleChanged(const char* title, uint32_t length) = 0;
    virtual void historyStackStatusChanged(bool canBack, bool canForward) = 0;
    virtual void focusedAnchorChanged(const char* url, uint32_t urlLength, const char* text,
                                      uint32_t textLength) = 0;
    virtual void securityStatusChanged(securityStatus status) = 0;
    virtual void requestWindowAlert(char* message, uint32_t length, void* context) = 0;
    virtual void requestWindowConfirm(char* message, uint32_t length, void* context) = 0;
    virtual void requestWindowPrompt(char* message, uint32_t length, char* defaultText,
                                     uint32_t defaultLength, void* context) = 0;
    virtual void requestWindowClose(int32_t reason, void* context) = 0;
    virtual void initializeIME(char* text, uint32_t length, int32_t type, uint32_t mode, int32_t x,
                               int32_t y, int32_t width, int32_t height, void* context) = 0;
    virtual void shutdownIME(void* context) = 0;
    virtual void pendingDownloadCountChanged(int32_t count) = 0;
    virtual void replyServerCertificateInformationCount(uint32_t count, void* data) = 0;
    virtual void replyServerCertificateInformation(char* subject, uint32_t subjectLength,
                                                   char* issuer, uint32_t issuerLength,
                                                   double notBefore, double notAfter, char* serial,
                                                   uint32_t serialLength, char* fingerprint,
                                                   uint32_t fingerprintLength, void* data) = 0;
    virtual void requestConfirmJavaScript(int32_t reason, void* context) = 0;
    virtual void requestBadCertificate(certErrCode code, void* context) = 0;
    virtual void requestNavigationWarning(navigationWarningEventType type, void* context) = 0;
    virtual void requestBasicAuthentication(const char* site, uint32_t siteLength,
                                            const char* message, uint32_t messageLength,
                                            const char* user, uint32_t userLength,
                                            const char* password, uint32_t passwordLength,
                                            bool saved, void* context) = 0;
    virtual void requestNetworkErrorOnBody(void* context) = 0;
    virtual void replyThumbnailImage(uint32_t width, uint32_t height, pixelFormat format,
                                     void* pixels, uint32_t size, void* context) = 0;
    virtual void requestFileChooser(const char* filter, uint32_t length, void* context) = 0;
    virtual void onDownloadStart(const char* url, uint32_t urlLength, const char* contentType,
                                 uint32_t contentTypeLength, void* context) = 0;
    virtual void onDownloadProgress(void* download, uint32_t received, void* context) = 0;
    virtual void onDownloadCompleted(int32_t result, void* context) = 0;
};

// --- the engine's side ---

class WbcMain {
public:
    virtual ~WbcMain() = default;
    virtual int32_t requestShutdown() = 0;
    // 0 while the engine runs; non-zero once it has shut down.
    virtual int32_t processMessages() = 0;
};

class WbcWindowManager {
public:
    virtual ~WbcWindowManager() = default;
    virtual int32_t processMessages() = 0;
    virtual int32_t requestShutdown() = 0;
};

class WbcBrowserLibrary {
public:
    virtual ~WbcBrowserLibrary() = default;
    virtual int32_t initialize(WbcBrowserLibraryPeer* peer) = 0;
    virtual int32_t release() = 0;
    virtual int32_t setLibraryOption1(int value) = 0;
    virtual int32_t setLibraryOption2(int value) = 0;
    virtual int32_t setLibraryText(const char* text, uint32_t length) = 0;
    // Answered by replyBrowserManager.
    virtual int32_t requestBrowserManager() = 0;
};

class WbcBrowserManager {
public:
    virtual ~WbcBrowserManager() = default;
    // Answered by onInitializedBrowserManager.
    virtual int32_t initialize(WbcBrowserManagerPeer* peer) = 0;
    virtual int32_t release() = 0;
    // Answered by createWindow and replyBrowserComponent with the same user data.
    virtual int32_t requestBrowserComponent(int x, int y, int width, int height, int reserved0,
                                            int reserved1, void* userData) = 0;
    virtual int32_t requestRootCertificateInformation(void* data, void* userData) = 0;
    virtual int32_t permitMimeTypeToDownload(int answer, void* data, const char* mimeType) = 0;
};

class WbcBrowserComponent {
public:
    virtual ~WbcBrowserComponent() = default;
    // 0 once the peer is attached.
    virtual int32_t initialize(WbcBrowserComponentPeer* peer) = 0;
    virtual int32_t release() = 0;
    // A page address loads it; a text that begins "javascript:" runs the rest in the loaded
    // page without replacing it.
    virtual int32_t loadUrl(const char* url, uint32_t length) = 0;
    virtual int32_t goBack() = 0;
    virtual int32_t goForward() = 0;
    virtual int32_t reload() = 0;
    virtual int32_t stopLoading() = 0;
    virtual int32_t setCharSize(charSize size) = 0;
    virtual int32_t setCharEncoding(charEncoding encoding) = 0;
    virtual int32_t enableJavaScript(bool enable) = 0;
    virtual int32_t setWindowSize(int width, int height) = 0;
    virtual int32_t deleteAllHistory() = 0;
    // x, y in page pixels; non-zero when the page took the touch.
    virtual int32_t sendTouchEvent(int type, int x, int y, int button, int reserved0, int reserved1,
                                   int reserved2) = 0;
    virtual int32_t insertText(const char* text, uint32_t length, int reserved0, int reserved1,
                               void* imeContext) = 0;
    virtual int32_t commitText(void* imeContext) = 0;
    virtual int32_t clearText(void* imeContext) = 0;
    virtual int32_t answerAlert(void* context) = 0;
    virtual int32_t answerConfirm(bool ok, void* context) = 0;
    virtual int32_t answerPrompt(bool ok, const char* text, uint32_t length, void* context) = 0;
    virtual int32_t answerWindowClose(bool ok, void* context) = 0;
    virtual int32_t answerConfirmJavaScript(bool ok, void* context) = 0;
    virtual int32_t answerBadCertificate(bool accept, void* context) = 0;
    virtual int32_t answerNavigationWarning(bool proceed, void* context) = 0;
    virtual int32_t answerBasicAuthentication(int answer, const char* user, uint32_t userLength,
                                              const char* password, uint32_t passwordLength,
                                              bool saved, void* context) = 0;
    virtual int32_t answerNetworkErrorOnBody(int answer, void* context) = 0;
    virtual int32_t setJavaScriptExternalObjectHandler(WbcJSPrivilegeExtObjectHandler* h) = 0;
    // A null path cancels the choice.
    virtual int32_t answerFileChooser(const char* path, uint32_t pathLength, const char* name,
                                      uint32_t nameLength, void* context) = 0;
    virtual int32_t answerDownloadStart(bool accept, void* context) = 0;
};

class WbcWindow {
public:
    virtual ~WbcWindow() = default;
    virtual int32_t setViewPort(int x, int y, int width, int height) = 0;
};

// A value that the page reports.
class WbcJSPrivilegeExtObjectVariant {
public:
    enum : int32_t { TYPE_TEXT = 3 };
    virtual ~WbcJSPrivilegeExtObjectVariant() = default;
    virtual const char16_t* getValue() const = 0;
    virtual int32_t getType() const = 0;
};

// Serves the objects a page's scripts may reach beyond the page itself, once `auth` accepts the
// page: the page reports values by setting their properties and calls their methods. Installed
// on a component with setJavaScriptExternalObjectHandler (null removes it); the handler must
// stay alive while installed. Objects, properties and methods are named by their index in the
// lists the handler declares. Names come as new zero-filled 16-bit character arrays that become
// the engine's (freed with delete[]); the engine hands in null-filled arrays of the capacities
// below and reads names up to the first null entry.
class WbcJSPrivilegeExtObjectHandler {
public:
    enum : int32_t { MAX_OBJECTS = 8, MAX_PROPERTIES = 16, MAX_METHODS = 16 };
    virtual ~WbcJSPrivilegeExtObjectHandler() = default;
    // Names the objects into `objects`; *count becomes how many.
    virtual int32_t declareObject(char16_t** objects, int32_t* count) = 0;
    // Names the properties and methods of object `object`.
    virtual int32_t declareProperty(int32_t object, char16_t** properties, char16_t** methods) = 0;
    // True when the page at address `url` may reach object `object`; `secure` for a page
    // loaded over a verified connection. A refused page does not see the object.
    virtual bool auth(int32_t object, const char16_t* url, bool secure) = 0;
    // The page reads a property; `value` is what it passed along, if anything.
    virtual void getProperty(int32_t object, int32_t property,
                             WbcJSPrivilegeExtObjectVariant* value) = 0;
    // The page set a property to `value`.
    virtual void setProperty(int32_t object, int32_t property,
                             const WbcJSPrivilegeExtObjectVariant* value) = 0;
    // The page called a method with the argument `value`.
    virtual void invokeMethod(int32_t object, int32_t method,
                              WbcJSPrivilegeExtObjectVariant* value) = 0;
};

// --- starting the engine ---

#define KIV_WBC_ERROR_UNAVAILABLE ((int32_t)0x80FF0401)
// An engine call with a context or argument the engine does not know.
#define KIV_WBC_ERROR_INVALID ((int32_t)0x80FF0402)
// An address the engine will not open (a "file:" path outside the web root).
#define KIV_WBC_ERROR_REFUSED ((int32_t)0x80FF0403)
// An operation this engine does not have.
#define KIV_WBC_ERROR_UNSUPPORTED ((int32_t)0x80FF0404)

// Starts an engine whose main object answers `peer`; on success *main and *windowManager hold
// the engine's objects, which the host deletes when done. Without a browser engine in this
// build the result is KIV_WBC_ERROR_UNAVAILABLE and both are null.
int32_t kivWbcStart(WbcMainPeer* peer, WbcMain** main, WbcWindowManager** windowManager);

// Replaces the engine kivWbcStart starts (null: the built-in one); returns the previous one.
using KivWbcStartFunc = int32_t (*)(WbcMainPeer*, WbcMain**, WbcWindowManager**);
KivWbcStartFunc kivWbcSetStartFunc(KivWbcStartFunc func);
