#pragma once
// The one exception of the table-file layer. Its text names the file (and the column or
// record when there is one), so the caller can show it as it comes.
#include <QtCore/QString>
#include <stdexcept>

namespace dbf {

class ErroTabela : public std::runtime_error {
public:
    explicit ErroTabela(const QString& mensagem);
    QString mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// Another program held the record (or the header) longer than the wait allowed.
class ErroBloqueio : public ErroTabela {
public:
    using ErroTabela::ErroTabela;
};

} // namespace dbf
