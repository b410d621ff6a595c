// Linked vouchers, reports, non-fiscal documents, readings and the clock of the Urano
// stand-ins.
#include "standins/urano/Urano.h"

#include "platform/BaseFolder.h"
#include "platform/CodePage.h"
#include "standins/urano/ChamadaUrano.h"

#include <QtCore/QDir>
#include <QtCore/QSaveFile>

using simecf::Motivo;
using urano::Chamada;
using urano::Executa;
using urano::kOperador;
using urano::Texto;

namespace {

// An open document can be in three places: the coupon, docAberto ("CDC" voucher or "RG" report)
// and the session's non-fiscal document. All three must be empty before another one starts.
void ExigeLivre(const Chamada& c)
{
    if (c.estado.cupom || !c.estado.docAberto.isEmpty() || c.sessao.naoFiscal)
        throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("há um documento aberto"));
}

// The first payment of the last coupon or receipt that a voucher may still follow: one in
// cash only when nothing else paid it.
QString FormaAVincular(const simecf::Estado& e)
{
    // An empty result means that nothing can be linked, and it also covers a missing last coupon;
    // EmiteVinculado relies on that.
    if (!e.ultimoCupom || e.ultimoCupom->cancelado)
        return {};
    QString dinheiro;
    for (const simecf::Pagamento& p : e.ultimoCupom->pagamentos) {
        // A payment is used up once its vouchers reach its value: 1000 with 1000 linked is
        // skipped, 1000 with 400 linked still counts.
        if (p.vinculado >= p.valor)
            continue;
        // The table's first form is taken as cash, whatever the letter case. Any other form is
        // returned at once, even if cash was listed before it; the first cash payment is kept only
        // as a fallback.
        if (e.formas.isEmpty() || p.forma.compare(e.formas.first(), Qt::CaseInsensitive) != 0)
            return p.forma;
        if (dinheiro.isEmpty())
            dinheiro = p.forma;
    }
    return dinheiro;
}

QString Caminho(const char* arquivo)
{
    // A blank name is not refused here, so LeituraMF tests for it itself.
    const QString nome = Texto(arquivo).trimmed();
    return QDir::isAbsolutePath(nome) ? nome : plataforma::CaminhoBase(nome);
}

} // namespace

URANO_API EmiteVinculado(const char* coo, const char* sequencia)
{
    return Executa("EmiteVinculado", {coo, sequencia}, [&](Chamada& c) {
        ExigeLivre(c);
        const qint64 numero = urano::Digitos(coo);
        const QString forma = FormaAVincular(c.estado);
        // The order matters: an empty form stops the test before ultimoCupom, which may be
        // missing, is read. Zero accepts whichever coupon was last; otherwise the number must
        // equal its COO.
        if (forma.isEmpty() || (numero != 0 && numero != c.estado.ultimoCupom->coo))
            urano::Recusa(urano::kCampoCheque, QStringLiteral("documento vinculado inexistente"));
        c.ecf.AbreVinculado(forma, std::nullopt, c.estado.ultimoCupom->coo);
    });
}

URANO_API LinhasLivres(const char* linha)
{
    return Executa("LinhasLivres", {linha}, [&](Chamada& c) {
        if (c.estado.docAberto == QLatin1String("CDC"))
            c.ecf.UsaVinculado(urano::EmColunas(Texto(linha)));
        else if (c.estado.docAberto == QLatin1String("RG"))
            c.ecf.RelatorioGerencial(urano::EmColunas(Texto(linha)));
        else
            urano::Recusa(urano::kSequencia, QStringLiteral("nenhum documento para as linhas"));
    });
}

URANO_API Relatorio_XZ(const char* tipo)
{
    return Executa("Relatorio_XZ", {tipo}, [&](Chamada& c) {
        const QString t = Texto(tipo).trimmed();
        ExigeLivre(c);
        // An open document has already been refused by now, even for an unknown kind. Kind "2"
        // opens the report with an empty text, and LinhasLivres then adds lines through the same
        // printer call.
        if (t == QLatin1String("0"))
            c.ecf.LeituraX();
        else if (t == QLatin1String("1"))
            c.ecf.ReducaoZ();
        else if (t == QLatin1String("2"))
            c.ecf.RelatorioGerencial(QString());
        else
            urano::Recusa(urano::kParametro, QStringLiteral("relatório inválido: ") + t);
    });
}

URANO_API FinalizaRelatorio(const char* operador)
{
    return Executa("FinalizaRelatorio", {operador}, [&](Chamada& c) {
        const QString nome = Texto(operador).trimmed();
        // Closes a report or a voucher, as FechaCupom also does, but never a coupon. The
        // operator's line has to go in before the close.
        if (c.estado.docAberto == QLatin1String("RG")) {
            if (!nome.isEmpty())
                c.ecf.RelatorioGerencial(kOperador + nome);
            c.ecf.FechaRelatorioGerencial();
        } else if (c.estado.docAberto == QLatin1String("CDC")) {
            if (!nome.isEmpty())
                c.ecf.UsaVinculado(kOperador + nome);
            c.ecf.FechaVinculado();
        } else {
            urano::Recusa(urano::kSequencia, QStringLiteral("nenhum relatório aberto"));
        }
    });
}

URANO_API EmiteNaoVinculado(const char* codigo, const char* nome, const char* valor)
{
    return Executa("EmiteNaoVinculado", {codigo, nome, valor}, [&](Chamada& c) {
        ExigeLivre(c);
        const QString cod = Texto(codigo).trimmed().toUpper();
        const int indice = cod.toInt();
        // "01" gives 1 and reads position 0. "SA" converts to 0 and fails the range, and "1" or
        // "001" fails the length. The range is tested before at() so the index stays valid, and a
        // totalizer with a blank name counts as nonexistent.
        const bool totalizador = cod.size() == 2 && indice >= 1 && indice <= simecf::kNumNaoFiscais
                                 && !c.estado.naoFiscais.at(indice - 1).trimmed().isEmpty();
        if (cod != QLatin1String("SA") && cod != QLatin1String("SU") && !totalizador)
            urano::Recusa(urano::kTotalizador, QStringLiteral("totalizador não fiscal inválido: ") + cod);
        const qint64 v = urano::Digitos(valor);
        if (v <= 0)
            urano::Recusa(urano::kParametro, QStringLiteral("valor inválido"));
        // Nothing prints yet: Pagamento adds to this record and FechaCupom prints it. The name
        // given by the caller reaches only the call log.
        c.sessao.naoFiscal = urano::NaoFiscal{cod, v, {}};
    });
}

URANO_API Autentica()
{
    return Executa("Autentica", {}, [](Chamada& c) { c.ecf.Autentica(QString()); });
}

URANO_API ProgramaRelogio(const char* modo, const char* data, const char* hora)
{
    return Executa("ProgramaRelogio", {modo, data, hora}, [&](Chamada& c) {
        const QString m = Texto(modo).trimmed();
        // A text that is no real time, such as "250000", gives an invalid QTime and is refused
        // below.
        const QTime h = QTime::fromString(Texto(hora).trimmed(), QStringLiteral("HHmmss"));
        if ((m != QLatin1String("1") && m != QLatin1String("2")) || !h.isValid())
            urano::Recusa(urano::kParametro, QStringLiteral("modo ou hora inválida"));
        (void)urano::Data(data);
        // Date and hour are only validated; neither is passed on, and modes "1" and "2" make the
        // same call.
        c.ecf.TrocaHorarioVerao();
    });
}

URANO_API AbreGaveta()
{
    return Executa("AbreGaveta", {}, [](Chamada& c) { c.ecf.AbreGaveta(); });
}

URANO_API LeituraMF(const char* tipo, const char* inicio, const char* fim, const char* arquivo)
{
    return Executa("LeituraMF", {tipo, inicio, fim, arquivo}, [&](Chamada& c) {
        const QString t = Texto(tipo).trimmed();
        if (t != QLatin1String("0") && t != QLatin1String("1") && t != QLatin1String("2") && t != QLatin1String("3"))
            urano::Recusa(urano::kParametro, QStringLiteral("leitura inválida: ") + t);
        const bool porData = t == QLatin1String("0") || t == QLatin1String("2");
        // Kinds "0" and "2" read the limits as dates, "1" and "3" as Z numbers. The reading is
        // made before the file is opened, so a refused one leaves an existing file as it was.
        const QStringList linhas =
            porData ? c.ecf.LeituraMemoriaFiscal(urano::Data(inicio), urano::Data(fim), false)
                    : c.ecf.LeituraMemoriaFiscal(int(urano::Digitos(inicio)), int(urano::Digitos(fim)), false);
        if (t == QLatin1String("0") || t == QLatin1String("1")) {
            c.ecf.ImprimeLeitura(linhas);
            return;
        }
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a
        // failure midway keeps the old content.
        QSaveFile saida(Caminho(arquivo));
        if (Texto(arquivo).trimmed().isEmpty() || !saida.open(QIODevice::WriteOnly))
            urano::Recusa(urano::kArquivoLayout, QStringLiteral("arquivo de retorno não gravado"));
        for (const QString& l : linhas)
            saida.write(plataforma::ParaCp1252Substituindo(l) + "\r\n");
        // The writes above go unchecked because QSaveFile remembers a failed one and makes commit
        // return false.
        if (!saida.commit())
            urano::Recusa(urano::kArquivoLayout, QStringLiteral("arquivo de retorno não gravado"));
    });
}
