%------------------------------------------------------------------------------
% File     : identity.p
% Domain   : Multiplicative linear logic
% Problem  : Identity: a implies itself
% Status   : Theorem
%------------------------------------------------------------------------------
fof(identity, conjecture, a -o a).
