#pragma once
// Windows only: messages as the system's message boxes (MessageBoxA), with the
// styles of MessageDisplay.h. show returns when the user has closed the box.

#include "app/MessageDisplay.h"

namespace com::quorvex::products::tamblix {

class MessageBoxDisplay : public MessageDisplay {
public:
    void show(const std::string& caption, const std::string& text, unsigned style, void* owner) override;
};

}  // namespace com::quorvex::products::tamblix
