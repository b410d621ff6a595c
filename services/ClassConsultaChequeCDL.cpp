/*
 * Sends one request line over a connection that lives only inside ConsultaCheque and polls until
 * AguardaResposta finds the reply finished, closed or out of time. Failures come back as text in
 * resposta.Mensagem, while Conclui hands received text to the interpreter.
 */
#include "services/ClassConsultaChequeCDL.h"

#include "closing/kit/EsperaFila.h"
#include "core/registros/classParametrosCDL.h"
#include "services/ConexaoTelnet.h"

namespace {

const char* const kSemConexao = "Não foi possível fazer a conexão. Tente novamente !";
const char* const kTempoEsgotado = "Tempo de resposta esgotado. Tente novamente";

// Points at a local of ConsultaCheque, so it is set and cleared together with conexao_ and must
// not be kept past the call.
const TConexaoTelnet* conexaoEmCurso = nullptr;

} // namespace

const TConexaoTelnet* TConsultaChequeCDL::ConexaoEmCurso()
{
    return conexaoEmCurso;
}

TConsultaChequeCDL::TConsultaChequeCDL(ITemporizadorEspera& espera) : espera_(espera) {}

void TConsultaChequeCDL::ConsultaCheque(const TRequisicaoConsultaChequeCDL& req, const TParametrosCDL& params,
                                        TRespostaConsultaChequeCDL& resposta)
{
    resposta = TRespostaConsultaChequeCDL();
    enviada_.clear();
    recebida_.clear();
    const cdl::TLinhaRequisicao linha = cdl::MontaLinhaRequisicao(req);
    // A refused request ends before any connection is opened, leaving both diagnostic texts empty.
    if (!linha.recusa.isEmpty()) {
        resposta.Mensagem = linha.recusa;
        return;
    }
    TConexaoTelnet conexao;
    if (!conexao.Conecta(params.IP, params.Porta, params.TimeOut * 1000)) {
        resposta.Mensagem = QString::fromUtf8(kSemConexao);
        return;
    }
    conexao_ = &conexao;
    conexaoEmCurso = &conexao;
    conexao.Envia(linha.linha);
    enviada_ = linha.linha;
    AguardaResposta(conexao, params.TimeOut, resposta);
    conexao.Desconecta();
    conexao_ = nullptr;
    conexaoEmCurso = nullptr;
}

// A reply is taken once whole and either the server closed or a poll brought nothing new;
// a server that closes on a cut reply will never finish it.
void TConsultaChequeCDL::AguardaResposta(TConexaoTelnet& conexao, int timeOut, TRespostaConsultaChequeCDL& resposta)
{
    espera_.Aguarda(kPrimeiraEsperaMs);
    // No byte count equals -1, so the first look is quiet only if the server has already closed.
    qint64 lidosAntes = -1;
    for (int contador = 0;;) {
        const QString texto = cdl::LimpaResposta(conexao.Recebido());
        const bool quieto = conexao.Encerrada() || conexao.BytesLidos() == lidosAntes;
        if (!texto.isEmpty() && cdl::RespostaCompleta(texto) && quieto)
            return Conclui(texto, resposta);
        if (conexao.Encerrada())
            return Conclui(texto, resposta);
        lidosAntes = conexao.BytesLidos();
        espera_.Aguarda(kIntervaloMs);
        // Here timeOut counts polls: 10 gives 11 waits of 500 ms, 7.5 seconds with the first 2000
        // ms.
        if (++contador > timeOut)
            break;
    }
    // One more look after the last wait: an incomplete text is still interpreted, and only an
    // empty one is reported as a timeout.
    const QString texto = cdl::LimpaResposta(conexao.Recebido());
    if (texto.isEmpty()) {
        resposta.Mensagem = QString::fromUtf8(kTempoEsgotado);
        return;
    }
    Conclui(texto, resposta);
}

void TConsultaChequeCDL::Conclui(const QString& texto, TRespostaConsultaChequeCDL& resposta)
{
    recebida_ = texto;
    cdl::InterpretaResposta(texto, resposta);
}
