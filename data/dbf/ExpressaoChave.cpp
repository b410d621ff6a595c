/*
 * Parses an index's key expression into a tree and evaluates that tree over raw record bytes to
 * build the key. The constructor runs AnalisadorExpressao once, and column names, argument counts
 * and types are settled there, so the evaluation relies on them without checking again. The outer
 * "+" is kept as a list of terms instead of one node, which lets Prefixo stop between two terms.
 * Nodes point into the structure's column list, so that list must outlive the expression and stay
 * unchanged.
 */
#include "data/dbf/ExpressaoChave.h"

#include "data/dbf/ErroTabela.h"
#include "data/dbf/ValorDbf.h"

#include <QtCore/QDate>
#include <cmath>

namespace dbf {

enum class Tipo { Texto, Numero, Data, Logico };

// Only the member that matches `tipo` means anything; width and decimals go with a number.
struct Valor {
    Tipo tipo = Tipo::Texto;
    QByteArray texto;
    double numero = 0;
    int largura = 10; // STR's width and decimals when none is given
    int decimais = 0;
    QDate data;
    bool logico = false;
};

// `tipo` is the type of the result. A Campo uses the column pointer and position, a Literal its
// value, a Soma its children as operands, and a Funcao its name and children, the first being the
// value worked on and the others literals.
struct ExpressaoChave::No {
    enum class Tipo2 { Campo, Literal, Funcao, Soma } genero = Tipo2::Campo;
    Tipo tipo = Tipo::Texto;
    const CampoDbf* campo = nullptr;
    int indiceCampo = -1;
    QByteArray nome; // function
    Valor literal;
    std::vector<std::unique_ptr<No>> filhos;
};

namespace {

using No = ExpressaoChave::No;

// Right-aligned, so non-negative numbers of one width sort as text in numeric order. 12.5 with
// width 8 and 2 decimals gives three spaces and "12.50"; 12345 in width 4 gives "****".
QByteArray FormataStr(double v, int largura, int decimais)
{
    QByteArray t = QByteArray::number(v, 'f', decimais);
    if (t.size() > largura)
        return QByteArray(largura, '*'); // Clipper's overflow mark
    return QByteArray(largura - t.size(), ' ') + t;
}

// An empty date becomes eight spaces, as wide as a real one, so the parts of the key after it keep
// their place.
QByteArray ComoTexto(const Valor& v)
{
    switch (v.tipo) {
    case Tipo::Texto:
        return v.texto;
    case Tipo::Numero:
        return FormataStr(v.numero, v.largura, v.decimais);
    case Tipo::Data:
        return v.data.isValid() ? v.data.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, ' ');
    case Tipo::Logico:
        return v.logico ? "T" : "F";
    }
    return {};
}

// Recursive descent over one shared cursor, `p_`: an expression is terms joined by "+", and a term
// is a number, a column or a function whose arguments are expressions. The text is upper-cased so
// function names match in any case, while `original_` keeps it as written for the error message.
class AnalisadorExpressao {
public:
    AnalisadorExpressao(const QString& texto, const EstruturaDbf& estrutura, const QString& arquivo)
        : s_(texto.toLatin1().toUpper()), estrutura_(estrutura), arquivo_(arquivo), original_(texto)
    {
    }

    // Entry for the whole text, so anything left after the last term is refused.
    std::vector<std::unique_ptr<No>> Termos()
    {
        auto termos = Termos2();
        Espacos();
        if (p_ != s_.size())
            Falha();
        // A lone term may have any type, as in an index on a date. Joined terms must all be text,
        // because "+" on numbers or dates would mean arithmetic, not joining.
        for (const auto& t : termos) {
            if (termos.size() > 1 && t->tipo != Tipo::Texto)
                Falha();
        }
        return termos;
    }

    // Reads one function argument and leaves the "," or ")" after it to the caller. A single term
    // comes back unwrapped, so DTOS still sees a date.
    std::unique_ptr<No> Expressao()
    {
        auto termos = Termos2();
        if (termos.size() == 1)
            return std::move(termos.front());
        auto soma = std::make_unique<No>();
        soma->genero = No::Tipo2::Soma;
        for (auto& t : termos) {
            if (t->tipo != Tipo::Texto)
                Falha();
            soma->filhos.push_back(std::move(t));
        }
        return soma;
    }

    [[noreturn]] void Falha() const
    {
        throw ErroTabela(QStringLiteral("Índice %1: expressão \"%2\" não suportada").arg(arquivo_, original_));
    }

private:
    std::vector<std::unique_ptr<No>> Termos2()
    {
        std::vector<std::unique_ptr<No>> termos;
        termos.push_back(Termo());
        while (Aceita('+'))
            termos.push_back(Termo());
        return termos;
    }

    void Espacos()
    {
        while (p_ < s_.size() && s_[p_] == ' ')
            ++p_;
    }

    // Blanks are consumed even when `c` does not follow.
    bool Aceita(char c)
    {
        Espacos();
        if (p_ < s_.size() && s_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }

    void Exige(char c)
    {
        if (!Aceita(c))
            Falha();
    }

    // Fails on an empty name or one that starts with a digit, so callers always get a usable one.
    QByteArray Nome()
    {
        Espacos();
        const int inicio = p_;
        while (p_ < s_.size() && (std::isalnum(quint8(s_[p_])) || s_[p_] == '_'))
            ++p_;
        if (p_ == inicio || std::isdigit(quint8(s_[inicio])))
            Falha();
        return s_.mid(inicio, p_ - inicio);
    }

    // Takes digits only, so a sign or a decimal point ends up refused.
    std::unique_ptr<No> Numero()
    {
        Espacos();
        const int inicio = p_;
        while (p_ < s_.size() && std::isdigit(quint8(s_[p_])))
            ++p_;
        if (p_ == inicio)
            Falha();
        auto no = std::make_unique<No>();
        no->genero = No::Tipo2::Literal;
        no->tipo = Tipo::Numero;
        no->literal.tipo = Tipo::Numero;
        no->literal.numero = s_.mid(inicio, p_ - inicio).toInt();
        return no;
    }

    std::unique_ptr<No> Termo()
    {
        Espacos();
        if (p_ < s_.size() && std::isdigit(quint8(s_[p_])))
            return Numero();
        QByteArray nome = Nome();
        Espacos();
        // The alias is dropped without being checked, and only a column may follow it.
        if (s_.mid(p_, 2) == "->") {
            p_ += 2;
            nome = Nome(); // the alias is the table's own
        } else if (Aceita('(')) {
            return Funcao(nome);
        }
        const int i = estrutura_.IndiceCampo(QString::fromLatin1(nome));
        if (i < 0)
            Falha();
        auto no = std::make_unique<No>();
        // Points into the structure's list, not to a copy.
        no->campo = &estrutura_.campos[i];
        no->indiceCampo = i;
        switch (no->campo->tipo) {
        case 'C':
            no->tipo = Tipo::Texto;
            break;
        case 'N':
        case 'F':
            no->tipo = Tipo::Numero;
            break;
        case 'D':
            no->tipo = Tipo::Data;
            break;
        case 'L':
            no->tipo = Tipo::Logico;
            break;
        default:
            Falha(); // a memo is no key
        }
        return no;
    }

    // Called with "(" already consumed. An empty argument list fails inside Expressao, so the
    // first child always exists.
    std::unique_ptr<No> Funcao(const QByteArray& nome)
    {
        auto no = std::make_unique<No>();
        no->genero = No::Tipo2::Funcao;
        no->nome = nome;
        no->filhos.push_back(Expressao());
        while (Aceita(','))
            no->filhos.push_back(Expressao());
        Exige(')');
        // Each row gives the type of the first argument, the least and most arguments, and the
        // type of the result.
        const struct {
            const char* nome;
            Tipo argumento;
            size_t minimo, maximo;
            Tipo resultado;
        } funcoes[] = {
            {"UPPER", Tipo::Texto, 1, 1, Tipo::Texto}, {"DTOS", Tipo::Data, 1, 1, Tipo::Texto},
            {"STR", Tipo::Numero, 1, 3, Tipo::Texto},  {"SUBSTR", Tipo::Texto, 2, 3, Tipo::Texto},
            {"LEFT", Tipo::Texto, 2, 2, Tipo::Texto},
        };
        for (const auto& f : funcoes) {
            if (nome != f.nome)
                continue;
            if (no->filhos.size() < f.minimo || no->filhos.size() > f.maximo || no->filhos[0]->tipo != f.argumento)
                Falha();
            // The evaluation reads these arguments straight from their literal, so a column or a
            // nested call cannot stand here.
            for (size_t i = 1; i < no->filhos.size(); ++i) {
                if (no->filhos[i]->genero != No::Tipo2::Literal)
                    Falha();
            }
            no->tipo = f.resultado;
            return no;
        }
        Falha();
    }

    QByteArray s_;
    int p_ = 0;
    const EstruturaDbf& estrutura_;
    QString arquivo_;
    QString original_;
};

// `registro` must start at the deleted flag, since column offsets count from it.
Valor Avalia(const No& no, const QByteArray& registro)
{
    switch (no.genero) {
    case No::Tipo2::Literal:
        return no.literal;
    case No::Tipo2::Campo: {
        const CampoDbf& c = *no.campo;
        const QByteArray bytes = registro.mid(c.deslocamento, c.tamanho);
        Valor v;
        v.tipo = no.tipo;
        if (no.tipo == Tipo::Texto)
            v.texto = bytes;
        else if (no.tipo == Tipo::Numero) {
            v.numero = DecodificaValor(c, bytes).toDouble();
            // The column's width and decimals travel with the number, so a bare numeric term or
            // STR without a width comes out as wide as the column.
            v.largura = c.tamanho;
            v.decimais = c.decimais;
        } else if (no.tipo == Tipo::Data)
            v.data = DecodificaValor(c, bytes).toDate();
        else
            v.logico = DecodificaValor(c, bytes).toBool();
        return v;
    }
    // Taking `texto` directly is enough because the parser admits only text operands.
    case No::Tipo2::Soma: {
        Valor v;
        for (const auto& f : no.filhos)
            v.texto += Avalia(*f, registro).texto;
        return v;
    }
    case No::Tipo2::Funcao:
        break;
    }
    const Valor a = Avalia(*no.filhos[0], registro);
    // Value of an optional argument, or the default when it was not given.
    auto inteiro = [&](size_t i, int padrao) {
        return i < no.filhos.size() ? int(no.filhos[i]->literal.numero) : padrao;
    };
    Valor r;
    if (no.nome == "UPPER") {
        r.texto = a.texto;
        for (char& ch : r.texto) {
            if (ch >= 'a' && ch <= 'z')
                ch = char(ch - 'a' + 'A'); // Clipper's UPPER leaves accented letters alone
        }
    } else if (no.nome == "DTOS") {
        r.texto = ComoTexto(a);
    } else if (no.nome == "STR") {
        const int largura = inteiro(1, a.largura);
        // On a column of width 10 with 2 decimals, STR(X) uses 10 and 2, but STR(X,8) uses 8 and
        // 0: a width without decimals drops the column's.
        r.texto = FormataStr(a.numero, largura, inteiro(2, no.filhos.size() > 1 ? 0 : a.decimais));
    } else if (no.nome == "SUBSTR") {
        // Positions count from 1, so SUBSTR(X,3,4) takes four bytes from offset 2. A start of 0 is
        // read as 1, and without a length the rest of the text is taken.
        const int inicio = qMax(1, inteiro(1, 1));
        r.texto = a.texto.mid(inicio - 1, inteiro(2, a.texto.size()));
    } else if (no.nome == "LEFT") {
        r.texto = a.texto.left(qMax(0, inteiro(1, 0)));
    }
    return r;
}

// True when every column under the node is among those given. A literal reads no column and so
// passes.
bool UsaSo(const No& no, const QSet<int>& dadas)
{
    if (no.genero == No::Tipo2::Campo)
        return dadas.contains(no.indiceCampo);
    for (const auto& f : no.filhos) {
        if (!UsaSo(*f, dadas))
            return false;
    }
    return true;
}

} // namespace

ExpressaoChave::ExpressaoChave(const QString& texto, const EstruturaDbf& estrutura, const QString& arquivo)
    : texto_(texto.trimmed())
{
    AnalisadorExpressao analisador(texto_, estrutura, arquivo);
    termos_ = analisador.Termos();
    // A lone number would give every record the same key.
    if (termos_.size() == 1 && termos_[0]->genero == No::Tipo2::Literal)
        analisador.Falha();
}

// Defined here and not in the header because the vector of unique_ptr needs No to be complete.
ExpressaoChave::~ExpressaoChave() = default;
ExpressaoChave::ExpressaoChave(ExpressaoChave&&) noexcept = default;

QByteArray ExpressaoChave::Avalia(const QByteArray& registro) const
{
    QByteArray chave;
    for (const auto& t : termos_)
        chave += ComoTexto(dbf::Avalia(*t, registro));
    return chave;
}

// Stops at the first term not covered instead of skipping it, since later bytes would land at the
// wrong place in the key. For CODIGO+DTOS(DATA), giving only CODIGO yields its bytes, and giving
// only DATA yields an empty key.
QByteArray ExpressaoChave::Prefixo(const QByteArray& registro, const QSet<int>& dadas) const
{
    QByteArray chave;
    for (const auto& t : termos_) {
        if (!UsaSo(*t, dadas))
            break;
        chave += ComoTexto(dbf::Avalia(*t, registro));
    }
    return chave;
}

} // namespace dbf
