-- Generators: TEF identification, request codes, order numbers, withdrawal numbers and the
-- surrogate keys of the tables without a natural key.

CREATE GENERATOR G_NUMIDENTTEF;
CREATE GENERATOR GEN_CODSOLICITACAO;
CREATE GENERATOR G_NUMORD;
CREATE GENERATOR G_CODSANGRIA;
CREATE GENERATOR G_MVGERAL;
CREATE GENERATOR G_CONTSER;
CREATE GENERATOR G_MOVIREC;
CREATE GENERATOR G_CREDITOS;

-- Raised with a text of its own by the stock procedure.
CREATE EXCEPTION E_MOVIMENTO_ESTOQUE 'Falha no movimento de estoque.';
CREATE GENERATOR G_MVABAST;
