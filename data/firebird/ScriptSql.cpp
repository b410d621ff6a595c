/*
 * Cuts a script into statements in a single scan. Each step skips a comment or a quoted text
 * whole, closes the statement at the current terminator, or moves one character on. Line numbers
 * stay right because newlines are passed only through Avanca, and SET TERM changes the scan's own
 * state instead of yielding a statement.
 */
#include "data/firebird/ScriptSql.h"

#include <QtCore/QRegularExpression>

namespace sql {
namespace {

// Reads the script one character at a time, keeping the line and what is open.
class Divisor {
public:
    explicit Divisor(const QString& texto) : t_(texto) {}

    std::vector<ComandoScript> Divide()
    {
        while (i_ < t_.size()) {
            // Comments go before the start is marked, so one ahead of a statement stays out of its
            // text; one inside it is kept, as FechaComando cuts from inicio_.
            if (PulaComentario())
                continue;
            if (inicio_ < 0 && !t_[i_].isSpace())
                MarcaInicio();
            if (PulaTexto())
                continue;
            if (t_.mid(i_, terminador_.size()) == terminador_) {
                FechaComando();
                continue;
            }
            Avanca();
        }
        // After the last terminator only blanks and comments may follow.
        if (inicio_ >= 0)
            throw ErroScript(QStringLiteral("Comando sem o terminador \"%1\".").arg(terminador_), linhaInicio_);
        return std::move(comandos_);
    }

private:
    void Avanca()
    {
        if (t_[i_] == QLatin1Char('\n'))
            ++linha_;
        ++i_;
    }

    void MarcaInicio()
    {
        inicio_ = i_;
        linhaInicio_ = linha_;
    }

    bool PulaComentario()
    {
        if (t_.mid(i_, 2) == QLatin1String("--")) {
            const qsizetype fim = t_.indexOf(QLatin1Char('\n'), i_);
            // Stops on the newline itself, which the main loop then counts.
            AvancaAte(fim < 0 ? t_.size() : fim);
            return true;
        }
        if (t_.mid(i_, 2) != QLatin1String("/*"))
            return false;
        const int linha = linha_;
        const qsizetype fim = t_.indexOf(QLatin1String("*/"), i_ + 2);
        if (fim < 0)
            throw ErroScript(QStringLiteral("Comentário sem fim."), linha);
        AvancaAte(fim + 2);
        return true;
    }

    bool PulaTexto()
    {
        const QChar aspa = t_[i_];
        if (aspa != QLatin1Char('\'') && aspa != QLatin1Char('"'))
            return false;
        // Kept because linha_ moves on while the text is read, and the error must name the line
        // where it opened.
        const int linha = linha_;
        Avanca();
        for (;;) {
            if (i_ >= t_.size())
                throw ErroScript(QStringLiteral("Texto sem a aspa final."), linha);
            if (t_[i_] == aspa) {
                Avanca();
                if (i_ < t_.size() && t_[i_] == aspa) { // a doubled quote stays inside the text
                    Avanca();
                    continue;
                }
                return true;
            }
            Avanca();
        }
    }

    void AvancaAte(qsizetype fim)
    {
        while (i_ < fim)
            Avanca();
    }

    void FechaComando()
    {
        const QString sql = t_.mid(inicio_, i_ - inicio_).trimmed();
        // May bypass Avanca: a terminator is ";" or a run of non-blanks, so it holds no newline to
        // count.
        i_ += terminador_.size();
        inicio_ = -1;
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = setTerm.match(sql);
        if (m.hasMatch()) {
            // "SET TERM ^ ;" still ends at ";" and captures "^", which closes statements until
            // "SET TERM ; ^" restores ";".
            terminador_ = m.captured(1);
            return;
        }
        // A terminator with nothing before it leaves an empty text, which is dropped.
        if (!sql.isEmpty())
            comandos_.push_back({sql, linhaInicio_});
    }

    // A reference, so the script must outlive the Divisor; DivideScript uses it within one call.
    const QString& t_;
    qsizetype i_ = 0;
    qsizetype inicio_ = -1;
    int linha_ = 1;
    int linhaInicio_ = 1;
    QString terminador_ = QStringLiteral(";");
    std::vector<ComandoScript> comandos_;
};

} // namespace

ErroScript::ErroScript(const QString& motivo, int linha)
    : std::runtime_error(QStringLiteral("%1 (linha %2)").arg(motivo).arg(linha).toStdString()), linha_(linha)
{
}

std::vector<ComandoScript> DivideScript(const QString& texto)
{
    return Divisor(texto).Divide();
}

} // namespace sql
