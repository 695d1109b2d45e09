#include "web/BrowserWebPage.h"

namespace {

// WebKit's error when the policy for an answer turned its load into a download.
const int FrameLoadInterruptedByPolicyChange = 102;

} // namespace

BrowserWebPage::BrowserWebPage(QObject *parent)
    : QWebPage(parent)
{
}

bool BrowserWebPage::extension(Extension extension, const ExtensionOption *option, ExtensionReturn *output)
{
    if (extension != ErrorPageExtension || !option || !output)
        return QWebPage::extension(extension, option, output);
    const auto *failure = static_cast<const ErrorPageExtensionOption *>(option);
    // The answer became a download (its load is over, not failed): the frame shows what it
    // showed before.
    if (failure->domain == WebKit && failure->error == FrameLoadInterruptedByPolicyChange)
        return false;
    return QWebPage::extension(extension, option, output);
}
