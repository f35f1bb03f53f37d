#pragma once

#include "TextError.h"

namespace netupdate {

// Why a web update could not get its content, in the text people see.
class WebUpdateError : public TextError {
public:
    using TextError::TextError;
};

} // namespace netupdate
