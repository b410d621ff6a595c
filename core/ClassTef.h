#pragma once
// The TEF client as the sale core sees it. This base answers False to everything, so a
// till without TEF (or before a client is chosen) behaves as "no manager, nothing pending".
// The real clients (dial, dedicated) derive from it and live with the services.

class TTef {
public:
    virtual ~TTef() = default;

    // kind: 0 the SiTef library, 1 the Dial manager, 2 the Disc manager, 3 HiperTEF
    virtual bool GerenciadorAtivo(int tipo);
    virtual bool TransacaoPendente();
    // -1 stands for the transaction left pending by a previous run.
    virtual bool NaoConfirmaTransacaoTef(int numeroTransacao);
};
