#pragma once
// A failure whose text already leads with its cause in words the operator can act on (a
// lost database connection, a full disk under the database). The last guard of the event
// loop shows such a text as it stands, rather than as something nothing foresaw.
#include <stdexcept>

class ErroComCausa : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual bool CausaConhecida() const = 0;
};
