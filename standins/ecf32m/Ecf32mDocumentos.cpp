// Linked vouchers, non-fiscal documents, reports, readings, validation, clock and drawer of
// the ECF32M stand-in.
#include "standins/ecf32m/Ecf32m.h"

#include "standins/ecf32m/ChamadaEcf32m.h"

using ecf32m::Chamada;
using ecf32m::Executa;
using ecf32m::Texto;
using simecf::Motivo;

namespace {

void ExigeLivre(const Chamada& c)
{
    // Three places can hold an open document: the printer's coupon, its docAberto, and the
    // session's list, which the printer does not see before the document ends.
    if (c.estado.cupom || !c.estado.docAberto.isEmpty() || c.sessao.naoFiscal)
        throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("há um documento aberto"));
}

// The first form of the last coupon or receipt with an amount not yet covered by a voucher;
// cash only when nothing else is left.
QString FormaAVincular(const simecf::Estado& e)
{
    // An empty result means nothing is left to link; AbreCupomVinculado turns it into a refusal.
    if (!e.ultimoCupom || e.ultimoCupom->cancelado)
        return {};
    const QString dinheiro = e.formas.value(0);
    QString resto;
    for (const simecf::Pagamento& p : e.ultimoCupom->pagamentos) {
        if (p.vinculado >= p.valor)
            continue;
        // Another form wins at once, while cash is only remembered. With cash 500 and then a card
        // 1000, the card comes first and cash follows on the next voucher.
        if (p.forma.compare(dinheiro, Qt::CaseInsensitive) != 0)
            return p.forma;
        if (resto.isEmpty())
            resto = p.forma;
    }
    return resto;
}

// The non-fiscal document's registrations, printed as the printer's documents.
void ImprimeRegistros(Chamada& c, const QList<ecf32m::Registro>& registros)
{
    const QString dinheiro = c.estado.formas.value(0);
    for (const ecf32m::Registro& r : registros) {
        // A code that is neither SA nor SU is a totalizer number here, because OperRegNaoVinculado
        // lets nothing else into the list.
        if (r.codigo == QLatin1String("SA"))
            c.ecf.Sangria(r.valor);
        else if (r.codigo == QLatin1String("SU"))
            c.ecf.Suprimento(r.valor, dinheiro);
        else
            c.ecf.RecebimentoNaoFiscal(r.codigo.toInt(), r.valor, dinheiro);
    }
}

} // namespace

ECF32M_API AbreCupomVinculado()
{
    return Executa("AbreCupomVinculado", {}, [](Chamada& c) {
        ExigeLivre(c);
        const QString forma = FormaAVincular(c.estado);
        if (forma.isEmpty())
            throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhum pagamento a vincular"));
        // Opened before the marking, so a refusal throws and leaves the payments uncovered. Two
        // card payments of 300 and 700 are both marked below, and the next call moves on to
        // another form.
        c.ecf.AbreVinculado(forma, std::nullopt, std::nullopt);
        // One voucher covers every payment of its form.
        for (simecf::Pagamento& p : c.estado.ultimoCupom->pagamentos)
            if (p.forma == forma)
                p.vinculado = p.valor;
    });
}

ECF32M_API AbreCupomNaoVinculado()
{
    return Executa("AbreCupomNaoVinculado", {}, [](Chamada& c) {
        ExigeLivre(c);
        // An empty list means open with no entries yet, unlike an empty optional, which means no
        // document. The printer itself is not touched until EncerraCupomNaoFiscal.
        c.sessao.naoFiscal = QList<ecf32m::Registro>{};
    });
}

ECF32M_API OperRegNaoVinculado(const char* codigo, const char* valor, char tipo, char modo, const char* desconto,
                               const char* texto)
{
    return Executa("OperRegNaoVinculado", {codigo, valor, tipo, modo, desconto, texto}, [&](Chamada& c) {
        if (!c.sessao.naoFiscal)
            throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhum comprovante não fiscal aberto"));
        const QString cod = Texto(codigo).trimmed().toUpper();
        const int indice = cod.toInt();
        // The range test must precede at(), which needs a valid index. A lone "1" fails on its
        // length, and a totalizer with a blank name counts as absent.
        const bool totalizador = cod.size() == 2 && indice >= 1 && indice <= simecf::kNumNaoFiscais
                                 && !c.estado.naoFiscais.at(indice - 1).trimmed().isEmpty();
        if (cod != QLatin1String("SA") && cod != QLatin1String("SU") && !totalizador)
            ecf32m::Recusa(ecf32m::kRegistrador, QStringLiteral("totalizador não fiscal inválido: ") + cod);
        if (tipo != '@' || modo != '&')
            ecf32m::Recusa(5, QStringLiteral("campo deve iniciar com @, & ou %"));
        // The discount goes through Digitos only to refuse text that is not digits; its amount is
        // dropped.
        const qint64 v = ecf32m::Digitos(valor);
        (void)ecf32m::Digitos(desconto);
        if (v <= 0)
            ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("valor inválido"));
        // Checked now as the printer would: the document must be printable when it ends.
        simecf::Estado prova = c.estado;
        // The rehearsal prints on the copy, so the real state is unchanged. A refusal throws out
        // of the call before append, and the entry never joins the list.
        Chamada ensaio(prova, c.sessao);
        ImprimeRegistros(ensaio, {{cod, v}});
        c.sessao.naoFiscal->append({cod, v});
    });
}

ECF32M_API ImprimeLinhaNaoFiscal(char modo, const char* linha)
{
    return Executa("ImprimeLinhaNaoFiscal", {modo, linha}, [&](Chamada& c) {
        // The line comes padded to the columns: the blanks at its end print as nothing.
        QString texto = Texto(linha).left(simecf::kColunas);
        // Only trailing blanks go, since leading ones are part of the layout. An all-blank line
        // becomes empty and is still sent.
        while (texto.endsWith(u' '))
            texto.chop(1);
        // The open document picks the printer method. One opened by AbreCupomNaoVinculado leaves
        // docAberto empty, so it takes no lines.
        if (c.estado.docAberto == QLatin1String("CDC"))
            c.ecf.UsaVinculado(texto);
        else if (c.estado.docAberto == QLatin1String("RG"))
            c.ecf.RelatorioGerencial(texto);
        else
            throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhum documento para a linha"));
    });
}

ECF32M_API ImprimeNaoFiscal(const char* linha)
{
    return ImprimeLinhaNaoFiscal('0', linha);
}

ECF32M_API EncerraCupomNaoFiscal()
{
    return Executa("EncerraCupomNaoFiscal", {}, [](Chamada& c) {
        // The session's document prints only now, entry by entry. If the printer refuses one,
        // reset is not reached and the document stays open.
        if (c.sessao.naoFiscal) {
            ImprimeRegistros(c, *c.sessao.naoFiscal);
            c.sessao.naoFiscal.reset();
        } else if (c.estado.docAberto == QLatin1String("CDC")) {
            c.ecf.FechaVinculado();
        } else if (c.estado.docAberto == QLatin1String("RG")) {
            c.ecf.FechaRelatorioGerencial();
        } else {
            throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhum documento não fiscal aberto"));
        }
    });
}

ECF32M_API CancelaCupomNaoFiscal()
{
    return Executa("CancelaCupomNaoFiscal", {}, [](Chamada& c) {
        if (!c.sessao.naoFiscal)
            throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhum comprovante não fiscal aberto"));
        // Nothing was printed yet, so forgetting the list is the whole cancellation. Vouchers and
        // management reports are not cancelled here.
        c.sessao.naoFiscal.reset();
    });
}

ECF32M_API LeituraX(char modo)
{
    return Executa("LeituraX", {modo}, [&](Chamada& c) {
        ExigeLivre(c);
        // For '1', an empty text opens the report without a line; ImprimeLinhaNaoFiscal then adds
        // lines through the same method.
        if (modo == '0')
            c.ecf.LeituraX();
        else if (modo == '1')
            c.ecf.RelatorioGerencial(QString());
        else
            ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("modo da leitura X inválido"));
    });
}

ECF32M_API ReducaoZ(int reservado)
{
    return Executa("ReducaoZ", {reservado}, [](Chamada& c) {
        ExigeLivre(c);
        c.ecf.ReducaoZ();
    });
}

ECF32M_API LeMemFiscalData(const char* inicio, const char* fim, char modo)
{
    return Executa("LeMemFiscalData", {inicio, fim, modo}, [&](Chamada& c) {
        ExigeLivre(c);
        if (modo != '0')
            ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("modo da leitura inválido"));
        c.ecf.ImprimeLeitura(c.ecf.LeituraMemoriaFiscal(ecf32m::Data(inicio), ecf32m::Data(fim), false));
    });
}

ECF32M_API LeMemFiscalReducao(const char* inicio, const char* fim, char modo)
{
    return Executa("LeMemFiscalReducao", {inicio, fim, modo}, [&](Chamada& c) {
        ExigeLivre(c);
        if (modo != '0')
            ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("modo da leitura inválido"));
        // The int casts pick the overload by reduction number, where LeMemFiscalData passes dates.
        c.ecf.ImprimeLeitura(
            c.ecf.LeituraMemoriaFiscal(int(ecf32m::Digitos(inicio)), int(ecf32m::Digitos(fim)), false));
    });
}

ECF32M_API ImprimeTotalizadores()
{
    return Executa("ImprimeTotalizadores", {}, [](Chamada& c) {
        ExigeLivre(c);
        c.ecf.LeituraX();
    });
}

ECF32M_API ModoChequeValidacao(char cheque, char validacao)
{
    return Executa("ModoChequeValidacao", {cheque, validacao}, [&](Chamada& c) {
        if (cheque != '0' || validacao != '3')
            ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("modo inválido"));
        ExigeLivre(c);
        // Stays set between calls, so several validations can print, until CancelaChequeValidacao,
        // CloseCif or a new OpenCif clears it.
        c.sessao.validacao = true;
    });
}

ECF32M_API ImprimeValidacao(const char* texto, const char* texto2)
{
    return Executa("ImprimeValidacao", {texto, texto2}, [&](Chamada& c) {
        if (!c.sessao.validacao)
            ecf32m::Recusa(ecf32m::kForaDeCheque, QStringLiteral("fora do modo de validação"));
        // The two texts join with no blank put between them; only the outer ends are trimmed.
        c.ecf.Autentica((Texto(texto) + Texto(texto2)).trimmed());
    });
}

ECF32M_API CancelaChequeValidacao()
{
    return Executa("CancelaChequeValidacao", {}, [](Chamada& c) {
        if (!c.sessao.validacao)
            ecf32m::Recusa(ecf32m::kForaDeCheque, QStringLiteral("fora do modo de validação"));
        c.sessao.validacao = false;
    });
}

ECF32M_API ImprimeCheque(const char* banco, const char* valor, const char* favorecido, const char* cidade,
                         const char* data)
{
    return Executa("ImprimeCheque", {banco, valor, favorecido, cidade, data}, [](Chamada&) {
        ecf32m::Recusa(ecf32m::kDesabilitado, QStringLiteral("impressora sem estação de cheque"));
    });
}

ECF32M_API ProgramaHorarioVerao(char sinal)
{
    return Executa("ProgramaHorarioVerao", {sinal}, [&](Chamada& c) {
        const simecf::RelogioEcf& r = c.estado.relogio;
        // The inequality acts as an exclusive or: a pending change counts as already made. Outside
        // summer time with a change pending, a second '+' is refused with 26.
        const bool verao = r.horarioVerao != r.trocaVeraoPendente;
        if (sinal == '+' && verao)
            ecf32m::Recusa(26, QStringLiteral("relógio já em horário de verão"));
        if (sinal == '-' && !verao)
            ecf32m::Recusa(27, QStringLiteral("relógio fora do horário de verão"));
        if (sinal != '+' && sinal != '-')
            ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("sinal inválido"));
        // The call takes no direction, so the tests above are what make '+' enter summer time and
        // '-' leave it.
        c.ecf.TrocaHorarioVerao();
    });
}

ECF32M_API AjusteHora(char sinal)
{
    return Executa("AjusteHora", {sinal}, [&](Chamada& c) {
        if (sinal != '+' && sinal != '-')
            ecf32m::Recusa(ecf32m::kSintaxe, QStringLiteral("sinal inválido"));
        // Offsets add up: three calls with '+' move the clock 180 seconds ahead.
        c.estado.relogio.deslocamentoSegundos += sinal == '+' ? 60 : -60;
    });
}

ECF32M_API ProgramaLegenda(const char* legenda)
{
    // Accepted without effect on the printer, yet still run through Executa, so it needs the port
    // open and is logged.
    return Executa("ProgramaLegenda", {legenda}, [](Chamada&) {});
}

ECF32M_API ProgLinhaAdicional(const char* linha)
{
    return Executa("ProgLinhaAdicional", {linha}, [](Chamada&) {});
}

ECF32M_API AbrirGaveta(char a, char b, char c)
{
    // The three characters are only logged; the drawer command is the same whatever they hold.
    return Executa("AbrirGaveta", {a, b, c}, [](Chamada& ch) { ch.ecf.AbreGaveta(); });
}
