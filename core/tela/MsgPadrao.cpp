/*
 * Turns a status code into the text and colour of the status line. The cases run from the
 * particular to the plain: an undecided item overrides codes 0 and 1, then come the TEF code, the
 * waiting coupon and the free till, and the remaining codes read the table. The result goes
 * straight into the caller's record, and no state is kept here between calls.
 */
#include "core/tela/MsgPadrao.h"

#include <array>

namespace {

// The position in the table is the status code, so a text inserted or removed in the middle
// renumbers those after it. A list shorter than kCodigosStatus still compiles and leaves null
// pointers at the end.
const std::array<const char*, kCodigosStatus> kTextos = {
    "Caixa Livre!",
    "Realizando venda...",
    "Cancelando cupom...",
    "Encerrando cupom...",
    "Impressora com pouco papel!",
    "Impressora sem papel!",
    "Inicializando!",
    "Emitindo leitura X!",
    "Emitindo redução Z!",
    "Posicione o documento!",
    "Importando o orçamento!",
    "Orçamento importado!",
    "Importando doc. aux. de vendas...",
    "Doc. aux. de vendas importado!",
    "Config. administrativas do TEF...",
    "Funções do ECF...",
    "Sangria...",
    "Suprimento...",
    "Abertura do dia...",
    "Gaveta aberta!!!",
    "Finalizando a venda...",
    "Importando o pedido!",
    "Pedido importado!",
    ":: Informe o serial do produto ::",
    ":: Emitindo comprovante TEF ::",
    ":: Atualizando dados no servidor ::",
    "", // 26: by the kind of TEF
    "Verificando banco servidor...",
    "Gravando informações no banco...",
    "Finalização do cupom concluída...",
    ":: Emitindo cupom vinculado ::",
    ":: Confirmando transação TEF ::",
    "Imprimindo recibo...",
    "Autenticação",
    ":: Verificando dados da redução Z ::",
    ":: Download da memória fita detalhe ::",
    ":: Pagamentos diversos ::",
    ":: Informe os itens do orçamento ::",
    "::... Itens não informados ...::",
    ":: Cancelando transação TEF ::",
    ":: Verificando farmácia popular ::",
    ":: Verificando autorização do produto ::",
    ":: Produto autorizado ::",
    ":: Solicitando cupom farmácia popular ::",
    ":: Imprimindo cupom farmácia popular ::",
    ":: Gerando código do cliente ::",
    ":: Gerando arquivo sintegra ::",
    ":: Imprimindo identificação PAF-ECF ::",
    ":: Imprimindo acumulado por pagamento ::",
    ":: Imprimindo cupom vinculado ::",
    ":: Gerando arquivo MFD ::",
    ":: Gerando arquivo movimento ECF ::",
    ":: Verificando elegibilidade de portador ::",
    ":: Verificando descontos do produto ::",
    ":: Recuperando pré-autorização ::",
    ":: Efetivando transação ::",
    ":: Imprimindo comprovante TrnCentre ::",
    ":: Gerando arquivo LMF ::",
    "Comandas importadas!",
    "Importando comandas!",
    "Cancelamento TrnCentre!",
    "Imprimindo gerencial!",
    "Gerando arquivo CAT 52!",
    "Verificando grande total!",
    "Gerando arquivo de vendas do período!",
    "Verificando número de série impressora!",
};

// Has to stay equal to the position of the blank entry in the table.
constexpr int kCodigoTef = 26;

} // namespace

void PreencheMsgPadrao(int codigo, int tipoTef, TMsgPadrao& msg, TDiaFiscal dia, const QString& cupomNaoGravado,
                       const QString& itemIncerto)
{
    // Keeps the unchecked table index further down within bounds; 66 is already outside.
    if (codigo < 0 || codigo >= kCodigosStatus)
        return;
    // Tested first, so with code 0 an undecided item wins over a coupon waiting to be recorded.
    // The early return skips the colour choice at the end, hence the colour set here.
    if ((codigo == 0 || codigo == 1) && !itemIncerto.isEmpty()) {
        msg.Texto = QStringLiteral("%1 aguardando gravação!").arg(itemIncerto);
        msg.Cor = kCorStatusAlarme;
        return;
    }
    // The cut closing holds every item before the day is even asked.
    const bool livre = dia == TDiaFiscal::Aberto && cupomNaoGravado.isEmpty();
    // Only a tipoTef of 1 gives the manager's text. The waiting coupon must be tested before the
    // plain code 0, or it would never be named.
    if (codigo == kCodigoTef)
        msg.Texto = tipoTef == 1 ? QStringLiteral("Verificando gerenciador padrão...")
                                 : QStringLiteral("Verificando Dlls SiTef...");
    else if (codigo == 0 && !cupomNaoGravado.isEmpty())
        msg.Texto = QStringLiteral("Cupom %1 aguardando gravação!").arg(cupomNaoGravado);
    else if (codigo == 0)
        msg.Texto = TextoCaixaLivre(dia);
    else
        msg.Texto = QString::fromUtf8(kTextos[static_cast<std::size_t>(codigo)]);
    // Code 0 with the day open but a coupon waiting has livre false, so it shows in the alarm
    // colour.
    const bool alarme = codigo == 4 || codigo == 5 || codigo == 19 || (codigo == 0 && !livre);
    msg.Cor = alarme ? kCorStatusAlarme : kCorStatusNormal;
}
