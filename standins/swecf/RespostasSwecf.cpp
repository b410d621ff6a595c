/*
 * Builds the reply bytes for refusals, injected faults and queries. Query replies start as a row
 * of zeros on which values from the printer state are laid at fixed positions, while refusals are
 * looked up in the numbered text table. The functions only read the state, and the text is
 * converted to the Windows-1252 code page on the way out.
 */
#include "standins/swecf/RespostasSwecf.h"

#include "platform/CodePage.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <iterator>

namespace swecf {
namespace {

// A reply of `tamanho` characters: ".+", zeros, the values placed at their positions, "}".
class Posicoes {
public:
    explicit Posicoes(int tamanho) : texto_(QString(tamanho, u'0')) { texto_.replace(0, 2, QStringLiteral(".+")); }
    // Overwrites as many characters as `valor` has, so later positions do not shift. A value must
    // end within `tamanho`, or the reply grows. The closing "}" is added afterwards and is not
    // part of that length.
    Posicoes& Em(int posicao, const QString& valor)
    {
        texto_.replace(posicao - 1, valor.size(), valor);
        return *this;
    }
    QByteArray Texto() const { return plataforma::ParaCp1252Substituindo(texto_ + u'}'); }

private:
    QString texto_;
};

QString Digitos(qint64 valor, int largura)
{
    // Numbers wider than the field lose their leading digits: 12345 in four positions becomes
    // "2345".
    return QStringLiteral("%1").arg(valor, largura, 10, QLatin1Char('0')).right(largura);
}

qint64 Caixa(const simecf::Estado& e)
{
    // The cast is there because the printer class takes a modifiable state; here it serves just to
    // look up the cash form.
    const int dinheiro =
        simecf::ImpressoraSimulada(const_cast<simecf::Estado&>(e)).IndiceForma(QStringLiteral("Dinheiro"));
    qint64 total = e.dia.suprimentos - e.dia.sangrias;
    if (dinheiro >= 0)
        total += e.dia.formas.value(dinheiro);
    return total;
}

} // namespace

int NumeroTexto(const QString& texto)
{
    for (int i = 0; i < int(std::size(kTextos)); ++i)
        if (texto == QString::fromUtf8(kTextos[i]))
            return i + 1;
    return 0;
}

QByteArray RespostaTexto(const QString& texto)
{
    // "ERRO-VALOR INVALIDO" is third in the table and gives ".-0003ERRO-VALOR INVALIDO}"; a text
    // not in the table goes out with number 0000.
    const int numero = NumeroTexto(texto);
    return QByteArrayLiteral(".-") + Digitos(numero, 4).toLatin1() + plataforma::ParaCp1252Substituindo(texto) + '}';
}

QByteArray RespostaInjecao(int codigo)
{
    switch (codigo) {
    case kTempoEsgotado:
        return kSemResposta;
    case kOffLine:
        return ".-P111}";
    case kPoucoPapel:
        return ".-P555}";
    case kTampaAberta:
        return ".-P550}";
    case kTampaAberta2:
        return ".-P551}";
    case kEnergia:
        return kDesligada;
    case kForaDoProtocolo:
        return "ERRO DE COMUNICACAO";
    case kSemChave:
        return ".-0002ERRO-COMANDO INVALIDO";
    default:
        break;
    }
    // Codes from 1 up to the table's size are shifted to its zero-based index. Whatever is left,
    // kComandoInvalido and 0 included, gets the invalid-command text.
    if (codigo >= 1 && codigo <= int(std::size(kTextos)))
        return RespostaTexto(QString::fromUtf8(kTextos[codigo - 1]));
    return RespostaTexto(QStringLiteral("ERRO-COMANDO INVALIDO"));
}

QByteArray RespostaContadores(const simecf::Estado& e)
{
    return Posicoes(31)
        .Em(3, QStringLiteral("G"))
        .Em(20, Digitos(e.identidade.cro, 4))
        .Em(24, Digitos(e.crz, 4))
        .Texto();
}

QByteArray RespostaTotais(const simecf::Estado& e)
{
    const QDate movimento = e.movimento.isValid() ? e.movimento : simecf::AgoraEcf(e.relogio).date();
    const qint64 caixa = Caixa(e);
    return Posicoes(116)
        .Em(3, QStringLiteral("1"))
        .Em(8, movimento.toString(QStringLiteral("ddMMyy")))
        .Em(14, Digitos(e.coo, 4))
        .Em(18, Digitos(e.ccf, 6))
        .Em(24, Digitos(e.grandeTotal, 18))
        .Em(105, Digitos(caixa / 100, 10))
        .Em(115, Digitos(caixa % 100, 2))
        .Texto();
}

QByteArray RespostaSerie(const simecf::Estado& e)
{
    return Posicoes(20).Em(3, QStringLiteral("3")).Em(13, e.identidade.serie.left(8).leftJustified(8)).Texto();
}

QByteArray RespostaStatus(const simecf::Estado& e)
{
    // An open non-fiscal receipt is marked in docAberto and not in `cupom`, so it reports "0" and
    // a zero subtotal.
    const bool aberto = e.cupom && e.cupom->tipo == QLatin1String("cupom");
    return Posicoes(95)
        .Em(3, aberto ? QStringLiteral("1") : QStringLiteral("0"))
        .Em(34, Digitos(aberto ? e.cupom->Subtotal() : 0, 12))
        .Em(46, QStringLiteral(" "))
        .Em(47, simecf::AgoraEcf(e.relogio).toString(QStringLiteral("ddMMyyHHmm")))
        .Em(93, e.identidade.numeroEcf.right(3).rightJustified(3, u'0'))
        .Texto();
}

QByteArray RespostaLinha(const QString& linha)
{
    return QByteArrayLiteral(".+0000") + plataforma::ParaCp1252Substituindo(linha) + '}';
}

} // namespace swecf
