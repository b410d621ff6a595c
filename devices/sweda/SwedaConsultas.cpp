// The Sweda counters, dates, checks and readings, read at fixed positions of the replies of
// ".27G", ".271", ".273" and ".28" (the grand total at 24-41 of ".271").
#include "devices/sweda/classSweda.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/SerieImpressora.h"

#include <QtCore/QRegularExpression>

namespace {

// 1-based positions, as the printer's manual gives them.
QString Posicao(const QString& resposta, int de, int ate)
{
    return resposta.mid(de - 1, ate - de + 1);
}

} // namespace

void TSweda::RetornaCRO(QString& texto)
{
    if (cacheCRO.isEmpty() && EnviaComando(QStringLiteral(".27G")))
        cacheCRO = Posicao(UltimaResposta(), 20, 23);
    if (!cacheCRO.isEmpty())
        texto = cacheCRO;
}

// The printer answers a zero counter while it is still settling a document: asked again,
// within the bound of any query. A zero it keeps answering is the printer's own (a new
// printer has printed nothing yet) and stands, uncached, so the first document is read anew.
// A refused command or a reply without the number leaves the cache and the out-text as they
// were, so the next query asks the printer instead of answering a zero.
void TSweda::LeContador(const QString& comando, int de, int ate, int largura, QString& cache, QString& texto)
{
    if (!cache.isEmpty()) {
        texto = cache.trimmed();
        return;
    }
    const QString zero(largura, u'0');
    for (int leitura = 0; leitura < Swecf().limites.consultas; ++leitura) {
        if (!EnviaComando(comando))
            return;
        const QString campo = Posicao(UltimaResposta(), de, ate).trimmed();
        bool numero = false;
        (void)campo.toInt(&numero);
        if (!numero)
            return;
        const QString valor = Funcoes()->PreencheZeros(campo, largura);
        if (valor != zero) {
            cache = valor;
            texto = valor.trimmed();
            return;
        }
    }
    texto = zero;
}

void TSweda::RetornaCOO(QString& texto)
{
    LeContador(QStringLiteral(".271"), 14, 17, 6, cacheCOO, texto);
}

int TSweda::LeNumeroCOO(bool trata)
{
    if (!EnviaComando(QStringLiteral(".271"), trata))
        return 0;
    bool ok = false;
    const int coo = Posicao(UltimaResposta(), 14, 17).toInt(&ok);
    return ok ? coo : 0;
}

int TSweda::RetornaNumeroCOO()
{
    return LeNumeroCOO(true);
}

// Read quietly: the reader goes on with its own clock when the printer does not answer.
QDate TSweda::RetornaDataUltimoDocumento()
{
    ultimoDocumento_ = {};
    const int coo = documento_ ? LeNumeroCOO(false) : 0;
    if (coo > 0 && documento_->coo == 0)
        documento_->coo = coo;
    if (coo > 0 && coo == documento_->coo)
        ultimoDocumento_ = documento_->momento;
    else
        documento_.reset();
    return ultimoDocumento_.date();
}

void TSweda::RetornaHoraUltimoDocumento(QString& texto)
{
    if (!ultimoDocumento_.isValid())
        RetornaDataUltimoDocumento();
    texto = ultimoDocumento_.isValid() ? ultimoDocumento_.time().toString(QStringLiteral("HH:mm:ss")) : QString();
    ultimoDocumento_ = {};
}

// Never cached: the start-up and every item compare it with the stored one, and a stale or
// half-read total would let the till start on another printer's memory.
void TSweda::RetornaGrandeTotal(QString& texto)
{
    texto.clear();
    if (!EnviaComando(QStringLiteral(".271")))
        return;
    const QString digitos = Posicao(UltimaResposta(), 24, 41);
    static const QRegularExpression dezoito(QStringLiteral("^\\d{18}$"));
    if (dezoito.match(digitos).hasMatch())
        texto = digitos;
}

void TSweda::RetornaNumeroECF(QString& texto)
{
    LeContador(QStringLiteral(".28"), 93, 95, 4, cacheNumeroECF_, texto);
}

void TSweda::RetornaNumeroSerie(QString& texto)
{
    if (EnviaComando(QStringLiteral(".273")))
        texto = Posicao(UltimaResposta(), 13, 20);
}

// This printer gives neither.
void TSweda::RetornaDataUltimaReducao(QString& texto)
{
    cacheDataUltimaReducao.clear();
    texto.clear();
}

void TSweda::RetornaDataMovimentoUltimaReducao(QString& texto)
{
    texto = QStringLiteral(" ");
}

void TSweda::RetornaDataMovimento(QString& texto)
{
    if (cacheDataMovimento.isEmpty()) {
        if (EnviaComando(QStringLiteral(".271"))) {
            const QString d = Posicao(UltimaResposta(), 8, 13);
            cacheDataMovimento = d.left(2) + u'/' + d.mid(2, 2) + u'/' + d.mid(4, 2);
        }
        if (!QDate::fromString(cacheDataMovimento, QStringLiteral("dd/MM/yy")).isValid())
            cacheDataMovimento = Relogio().Agora().toString(QStringLiteral("dd/MM/yy"));
    }
    texto = cacheDataMovimento;
}

bool TSweda::VerificaSerie()
{
    QString serie;
    RetornaNumeroSerie(serie);
    return ConfereSerieImpressora(*this, serie);
}

bool TSweda::VerificaDataHora()
{
    if (!EnviaComando(QStringLiteral(".28")))
        return false;
    const QString t = Posicao(UltimaResposta(), 47, 56).trimmed();
    const QDateTime impressora = QDateTime::fromString(t, QStringLiteral("ddMMyyHHmm"));
    if (t.size() != 10 || !impressora.isValid()) {
        AvisaRelogioIlegivel(*this);
        return false;
    }
    return ConfereRelogioImpressora(*this, impressora.addYears(100)); // two-digit years are this century's
}

bool TSweda::VerificaPapel()
{
    if (!UltimaResposta().startsWith(QLatin1String(".-P555")))
        return true;
    MensagemStatus(4);
    return false;
}

bool TSweda::LeituraX()
{
    return EnviaComando(QStringLiteral(".13N"));
}

bool TSweda::ReducaoZ()
{
    return EnviaComando(QStringLiteral(".14N") + Relogio().Agora().toString(QStringLiteral("ddMMyy")));
}

std::unique_ptr<QStringList> TSweda::LeituraMemoriaFiscalReducao(const QString& reducaoInicial,
                                                                 const QString& reducaoFinal, bool paraArquivo)
{
    // A document the driver does not date: the one noted before is no longer the last.
    documento_.reset();
    return std::make_unique<QStringList>(
        Swecf().LeituraMemoriaFiscalReducao(reducaoInicial, reducaoFinal, paraArquivo));
}
