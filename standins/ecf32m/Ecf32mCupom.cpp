// Port, replies, printer values and the fiscal coupon of the ECF32M stand-in.
#include "standins/ecf32m/Ecf32m.h"

#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"
#include "standins/ecf32m/ChamadaEcf32m.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

using ecf32m::Chamada;
using ecf32m::Executa;
using ecf32m::Texto;
using simecf::Motivo;

namespace {

// "T01".."T16", or "F00", "I00", "N00" for substitution, exemption and non-incidence.
QString Tributo(const char* s)
{
    // The capture drops the letter, so "T07" returns "07"; a code such as "T7" misses the pattern
    // and is refused with 18.
    static const QRegularExpression aliquota(QStringLiteral("^T(\\d\\d)$"));
    const QString t = Texto(s).trimmed().toUpper();
    if (t == QLatin1String("F00"))
        return QStringLiteral("FF");
    if (t == QLatin1String("I00"))
        return QStringLiteral("II");
    if (t == QLatin1String("N00"))
        return QStringLiteral("NN");
    const QRegularExpressionMatch m = aliquota.match(t);
    if (!m.hasMatch())
        ecf32m::Recusa(ecf32m::kAliquota, QStringLiteral("situação tributária inválida: ") + t);
    return m.captured(1);
}

// The payment form of a code: its place in the printer's table.
QString Forma(const simecf::Estado& e, const char* codigo)
{
    // Codes count from 1, so "01" is formas.at(0). Text that is not digits gets the same code as a
    // form outside the table, not the kNaoNumerico that Digitos gives by default.
    const qint64 n = ecf32m::Digitos(codigo, ecf32m::kRegistrador);
    if (n < 1 || n > e.formas.size())
        ecf32m::Recusa(ecf32m::kRegistrador, QStringLiteral("forma de pagamento inexistente: ") + Texto(codigo));
    return e.formas.at(n - 1);
}

void ExigeCupom(const simecf::Estado& e)
{
    if (!e.cupom || e.cupom->tipo != QLatin1String("cupom"))
        throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhum cupom aberto"));
}

// Pads but never cuts: 7 in width 4 gives "0007", while 12345 in width 4 stays five characters
// long and would shift the fields after it.
QString Zeros(qint64 n, int largura)
{
    return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
}

// Serves both EcfPar and EcfID. An unknown parameter ends in Recusa, which does not return, so no
// value is needed after it.
QString ValorParametro(const Chamada& c, const QString& p)
{
    const simecf::Estado& e = c.estado;
    if (p == QLatin1String("41"))
        return Zeros(e.coo, 6);
    if (p == QLatin1String("43"))
        return Zeros(e.identidade.cro, 4);
    if (p == QLatin1String("48"))
        return QStringLiteral("00") + e.identidade.numeroEcf.trimmed().rightJustified(4, u'0');
    if (p == QLatin1String("49"))
        return e.identidade.serie.leftJustified(10).left(10);
    // An empty fiscal memory answers six zeros, as last() needs at least one entry. A reduction
    // issued on 5 March 2024 gives "050324".
    if (p == QLatin1String("83"))
        return e.memoriaFiscal.isEmpty() ? QStringLiteral("000000")
                                         : e.memoriaFiscal.last().emissao.date().toString(QStringLiteral("ddMMyy"));
    if (p == QLatin1String("90"))
        return Zeros(e.cupom && e.cupom->tipo == QLatin1String("cupom") ? e.cupom->itens.size() : 0, 3);
    ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("parâmetro desconhecido: ") + p);
}

} // namespace

ECF32M_API OpenCif()
{
    return Executa(
        "OpenCif", {},
        [](Chamada& c) {
            // Matched against the upper-cased text, so "com3" passes; "COM0", "COM01" and
            // "COM1000" do not.
            static const QRegularExpression com(QStringLiteral("^COM[1-9]\\d{0,2}$"));
            const QString arquivo = plataforma::CaminhoBase(QStringLiteral("CIF.INI"));
            const plataforma::WinIniFile cif(arquivo);
            const QString porta = cif.ReadString(QStringLiteral("CIF"), QStringLiteral("Porta")).trimmed();
            const QString casas =
                cif.ReadString(QStringLiteral("CIF"), QStringLiteral("CasasPreco"), QStringLiteral("2"));
            // Only 2 or 3 gets past this test, so the toInt below cannot fail. A refusal leaves
            // the session of an earlier OpenCif as it was.
            if (!QFileInfo::exists(arquivo) || !com.match(porta.toUpper()).hasMatch()
                || (casas.trimmed() != QLatin1String("2") && casas.trimmed() != QLatin1String("3")))
                ecf32m::Recusa(ecf32m::kConfiguracao, QStringLiteral("CIF.INI sem porta ou casas válidas"));
            // Starts from a blank session: reopening the port drops a non-fiscal document still
            // being filled and the validation mode.
            c.sessao = {};
            c.sessao.aberta = true;
            c.sessao.casasPreco = casas.trimmed().toInt();
        },
        false);
}

ECF32M_API CloseCif()
{
    const int r = Executa(
        "CloseCif", {}, [](Chamada& c) { c.sessao = {}; }, false);
    // Runs even when the command above failed; r was taken first, so the caller still gets that
    // command's result.
    ecf32m::FechaSessao();
    return r;
}

ECF32M_API ObtemRetorno(char* retorno)
{
    return ecf32m::ObtemRetorno(retorno);
}

ECF32M_API EcfPar(const char* parametro)
{
    return Executa("EcfPar", {parametro}, [&](Chamada& c) { c.valor = ValorParametro(c, Texto(parametro).trimmed()); });
}

ECF32M_API TransStatus(const char* reservado, char* status)
{
    return Executa("TransStatus", {reservado, static_cast<const char*>(nullptr)}, [&](Chamada& c) {
        const simecf::Estado& e = c.estado;
        QByteArray s(41, '0');
        const auto marca = [&s](int posicao, bool sim) { s[posicao - 1] = sim ? '1' : '0'; };
        marca(2, e.relogio.horarioVerao);
        // A document from AbreCupomNaoVinculado lives only in the session until it ends, so the
        // printer's own docAberto would miss it.
        marca(7, !e.docAberto.isEmpty() || c.sessao.naoFiscal.has_value());
        marca(8, e.cupom && e.cupom->tipo == QLatin1String("cupom"));
        marca(23, e.gavetaAberta);
        marca(29, e.papel == QLatin1String("fim"));
        // The room is judged by strlen, so the caller must pass a buffer already filled with at
        // least 41 non-zero characters; one that starts with a zero byte is refused.
        if (!status || std::strlen(status) < size_t(s.size()))
            ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("buffer de status menor que 41 caracteres"));
        c.buffer = status;
        c.conteudo = s;
    });
}

ECF32M_API TransDataHora()
{
    return Executa("TransDataHora", {},
                   [](Chamada& c) { c.valor = c.ecf.Agora().toString(QStringLiteral("dd/MM/yy HH:mm:ss")); });
}

ECF32M_API TransTabAliquotas()
{
    return Executa("TransTabAliquotas", {}, [](Chamada& c) {
        for (const simecf::Aliquota& a : c.estado.aliquotas)
            c.valor += (a.iss ? u'S' : u'T') + a.percentual;
        if (c.valor.isEmpty())
            c.valor = QStringLiteral("00");
    });
}

ECF32M_API TransTotCont()
{
    return Executa("TransTotCont", {}, [](Chamada& c) {
        const simecf::Estado& e = c.estado;
        // Fixed widths 6, 6, 4, 4 and 18 make 38 characters without separators, so a reader finds
        // each total by position alone.
        c.valor =
            Zeros(e.coo, 6) + Zeros(e.gnf, 6) + Zeros(e.crz, 4) + Zeros(e.identidade.cro, 4) + Zeros(e.grandeTotal, 18);
    });
}

ECF32M_API EcfID()
{
    return Executa("EcfID", {}, [](Chamada& c) { c.valor = ValorParametro(c, QStringLiteral("49")); });
}

ECF32M_API AbreCupomFiscal()
{
    return Executa("AbreCupomFiscal", {}, [](Chamada& c) {
        // The printer's state knows nothing of a non-fiscal document still held in the session, so
        // the clash has to be caught here.
        if (c.sessao.naoFiscal)
            throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("documento não fiscal aberto"));
        c.ecf.AbreCupom(QString());
    });
}

ECF32M_API VendaItem(int reservado, const char* quantidade, const char* preco, const char* tributo, char tipoDesconto,
                     const char* desconto, const char* unidade, const char* codigo, char tipoDescricao,
                     const char* descricao, int reservado2)
{
    return Executa("VendaItem",
                   {reservado, quantidade, preco, tributo, tipoDesconto, desconto, unidade, codigo, tipoDescricao,
                    descricao, reservado2},
                   [&](Chamada& c) {
                       // Must come first: the next line reads through c.estado.cupom, which is
                       // empty without a coupon.
                       ExigeCupom(c.estado);
                       if (c.estado.cupom->itens.size() >= ecf32m::kMaximoItensCupom)
                           ecf32m::Recusa(ecf32m::kMaximoItens, QStringLiteral("mais de 450 itens"));
                       // A kind other than '1' or '2' gives limit 0, which the test below refuses.
                       const int limite = tipoDescricao == '1' ? 38 : tipoDescricao == '2' ? 76 : 0;
                       // The description comes padded to 76; kind '1' prints only its first 38.
                       const QString texto = Texto(descricao);
                       // Two lengths count: the raw text may have at most 76 characters, the
                       // trimmed one at most the kind's limit. Thirty letters padded to 76 pass as
                       // kind '1'; forty letters are refused there but pass as kind '2'.
                       if (tipoDesconto != '&' || limite == 0 || texto.trimmed().isEmpty() || texto.size() > 76
                           || texto.trimmed().size() > limite)
                           ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("descrição ou desconto inválido"));
                       simecf::NovoItem i;
                       i.codigo = Texto(codigo).trimmed();
                       i.descricao = texto.trimmed();
                       i.unidade = Texto(unidade).trimmed();
                       i.aliquota = Tributo(tributo);
                       i.quantidadeMil = ecf32m::Digitos(quantidade);
                       i.preco = ecf32m::Digitos(preco);
                       // The decimals set by OpenCif give the price its scale: "199" is 1.99 with
                       // 2 and 0.199 with 3.
                       i.casas = c.sessao.casasPreco;
                       i.desconto = ecf32m::Digitos(desconto);
                       if (i.quantidadeMil <= 0)
                           ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("quantidade inválida"));
                       c.ecf.VendeItem(i);
                   });
}

ECF32M_API CancelamentoItem(const char* numero)
{
    return Executa("CancelamentoItem", {numero}, [&](Chamada& c) {
        ExigeCupom(c.estado);
        const qint64 n = ecf32m::Digitos(numero);
        if (n < 1)
            ecf32m::Recusa(ecf32m::kItemInexistente, QStringLiteral("item inválido"));
        c.ecf.CancelaItem(int(n));
    });
}

ECF32M_API TotalizarCupomParcial()
{
    return Executa("TotalizarCupomParcial", {}, [](Chamada& c) {
        ExigeCupom(c.estado);
        // Only a query: the coupon is left in its phase. 1050 cents answer "000000000001050".
        c.valor = Zeros(c.estado.cupom->Subtotal(), 15);
    });
}

ECF32M_API TotalizarCupom(char tipo, char modo, const char* valor, const char* texto)
{
    return Executa("TotalizarCupom", {tipo, modo, valor, texto}, [&](Chamada& c) {
        ExigeCupom(c.estado);
        if ((tipo != '@' && tipo != '\0') || modo != '&')
            ecf32m::Recusa(5, QStringLiteral("campo deve iniciar com @, & ou %"));
        c.ecf.IniciaFechamento(tipo == '@', false, ecf32m::Digitos(valor));
    });
}

ECF32M_API Pagamento(const char* forma, const char* valor, char ultimo)
{
    return Executa("Pagamento", {forma, valor, ultimo}, [&](Chamada& c) {
        simecf::Estado& e = c.estado;
        ExigeCupom(e);
        const QString nome = Forma(e, forma);
        const qint64 v = ecf32m::Digitos(valor);
        if (ultimo != '0' && ultimo != '1')
            ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("indicador de último pagamento inválido"));
        // A zero amount registers nothing and serves to end the payments of a coupon already paid
        // in full.
        if (v > 0) {
            if (e.cupom->fase == QLatin1String("pago"))
                ecf32m::Recusa(ecf32m::kPagamentoExcedido, QStringLiteral("cupom já pago"));
            c.ecf.EfetuaPagamento(nome, v);
        }
        // e refers to the live state, so the phase read here already reflects the payment just
        // made. A last payment that leaves the coupon unpaid gives 58, or 51 when the coupon is
        // still in its items phase.
        if (ultimo == '1' && e.cupom->fase != QLatin1String("pago"))
            ecf32m::Recusa(e.cupom->fase == QLatin1String("itens") ? ecf32m::kTotalizar : ecf32m::kPagamentoIncompleto,
                           QStringLiteral("pagamento incompleto"));
        if (v == 0 && ultimo == '0')
            ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("pagamento sem valor"));
    });
}

ECF32M_API FechaCupomFiscal(const char* tamanho, const char* mensagem)
{
    return Executa("FechaCupomFiscal", {tamanho, mensagem}, [&](Chamada& c) {
        static const QRegularExpression forma(QStringLiteral("^S(\\d{3})$"));
        const QRegularExpressionMatch m = forma.match(Texto(tamanho));
        const QString texto = Texto(mensagem);
        // The length is that of the decoded, untrimmed text: "S005" fits "Volte", "S004" is
        // refused. This comes before the coupon test, so a wrong length answers 10 even with no
        // coupon open.
        if (!m.hasMatch() || m.captured(1).toInt() != texto.size())
            ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("tamanho da mensagem não confere"));
        ExigeCupom(c.estado);
        QStringList linhas;
        // The message is cut at the column width, not between words; "S000" with an empty text
        // yields no lines.
        for (qsizetype i = 0; i < texto.size(); i += simecf::kColunas)
            linhas << texto.mid(i, simecf::kColunas);
        c.ecf.TerminaFechamento(linhas.join(QStringLiteral("\r\n")));
    });
}

ECF32M_API CancelaCupomFiscal()
{
    return Executa("CancelaCupomFiscal", {}, [](Chamada& c) {
        // A pending non-fiscal document has to be ended or cancelled first; otherwise this could
        // cancel the previous coupon while that document is open.
        if (c.sessao.naoFiscal)
            throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("documento não fiscal aberto"));
        c.ecf.CancelaCupom();
    });
}
